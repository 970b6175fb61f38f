// Temporary stubs so that the library links while the layer is written.
#include "QD3D.h"
extern "C" {
// The parameters are unnamed because nothing reads them: a null handle and a live one get the same
// 0, and no handle in these functions is dereferenced. The names have C linkage, so the parameter
// types are no part of the symbol and one library can hold only a single definition of each name.
QD3D_API TQ3ObjectType QD3D_CALL Q3Object_GetType(TQ3Object) { return 0; }
QD3D_API TQ3ObjectType QD3D_CALL Q3Object_GetLeafType(TQ3Object) { return 0; }
// Answers kQ3False whatever type is asked for, so a caller that tests a handle before using it as
// some kind takes its other branch.
QD3D_API TQ3Boolean QD3D_CALL Q3Object_IsType(TQ3Object, TQ3ObjectType) { return kQ3False; }
// Reports failure and releases nothing, so whatever the handle refers to is as it was before the
// call.
QD3D_API TQ3Status QD3D_CALL Q3Object_Dispose(TQ3Object) { return kQ3Failure; }
// The braces value-initialise the return type, which for a pointer handle means null. No copy is
// made, so the caller gains nothing to dispose of.
QD3D_API TQ3Object QD3D_CALL Q3Object_Duplicate(TQ3Object) { return {}; }
QD3D_API TQ3ObjectType QD3D_CALL Q3Shared_GetType(TQ3SharedObject) { return 0; }
// The result is an empty handle, not the argument handed back, and no count is raised. A caller
// that overwrites its own handle with the result no longer has the handle it started with.
QD3D_API TQ3SharedObject QD3D_CALL Q3Shared_GetReference(TQ3SharedObject) { return {}; }
QD3D_API TQ3ObjectType QD3D_CALL Q3Shape_GetType(TQ3ShapeObject) { return 0; }
// Group creation gives the same empty handle a failed creation would, so callers reach their
// out-of-memory path here.
QD3D_API TQ3GroupObject QD3D_CALL Q3DisplayGroup_New(void) { return {}; }
QD3D_API TQ3GroupObject QD3D_CALL Q3LightGroup_New(void) { return {}; }
QD3D_API TQ3ObjectType QD3D_CALL Q3Group_GetType(TQ3GroupObject) { return 0; }
// The empty position tells the caller that nothing was added. No reference to the object is taken,
// so the caller still holds exactly what it held before.
QD3D_API TQ3GroupPosition QD3D_CALL Q3Group_AddObject(TQ3GroupObject, TQ3Object) { return {}; }
// The count is not written on failure: a caller that reads it without testing the status sees
// whatever the variable held before, or an indeterminate value if it was never set.
QD3D_API TQ3Status QD3D_CALL Q3Group_CountObjects(TQ3GroupObject, TQ3Uns32*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Group_EmptyObjects(TQ3GroupObject) { return kQ3Failure; }
// A walk over a group begins here, and the failure ends it before the first step with the position
// left unwritten.
QD3D_API TQ3Status QD3D_CALL Q3Group_GetFirstPosition(TQ3GroupObject, TQ3GroupPosition*) { return kQ3Failure; }
// The position is left as it was passed in. A loop has to stop on the status, because one that
// watched only the position would see the same value again and again.
QD3D_API TQ3Status QD3D_CALL Q3Group_GetNextPosition(TQ3GroupObject, TQ3GroupPosition*) { return kQ3Failure; }
// No object is stored and no reference is handed out, so after this failure there is nothing to
// dispose of and the object variable must not be used.
QD3D_API TQ3Status QD3D_CALL Q3Group_GetPositionObject(TQ3GroupObject, TQ3GroupPosition, TQ3Object*) { return kQ3Failure; }
QD3D_API TQ3ObjectType QD3D_CALL Q3Transform_GetType(TQ3TransformObject) { return 0; }
// Returns null instead of the matrix pointer it was given, and leaves the matrix unwritten. Code
// that nests this call as an argument of another passes that null on.
QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Transform_GetMatrix(TQ3TransformObject, TQ3Matrix4x4*) { return {}; }
// The vector is not read, so null and valid data alike give an empty handle.
QD3D_API TQ3TransformObject QD3D_CALL Q3TranslateTransform_New(const TQ3Vector3D*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3TranslateTransform_GetTranslate(TQ3TransformObject, TQ3Vector3D*) { return kQ3Failure; }
// Failure here means that no value was stored, so a later get has nothing to return either. The
// rotate, scale and matrix setters below answer the same way.
QD3D_API TQ3Status QD3D_CALL Q3TranslateTransform_SetTranslate(TQ3TransformObject, const TQ3Vector3D*) { return kQ3Failure; }
QD3D_API TQ3TransformObject QD3D_CALL Q3RotateAboutAxisTransform_New(const TQ3RotateAboutAxisTransformData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3RotateAboutAxisTransform_GetData(TQ3TransformObject, TQ3RotateAboutAxisTransformData*) { return kQ3Failure; }
// The structure carries origin, axis and angle together in one call, and none of the three is
// looked at.
QD3D_API TQ3Status QD3D_CALL Q3RotateAboutAxisTransform_SetData(TQ3TransformObject, const TQ3RotateAboutAxisTransformData*) { return kQ3Failure; }
QD3D_API TQ3TransformObject QD3D_CALL Q3ScaleTransform_New(const TQ3Vector3D*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3ScaleTransform_GetScale(TQ3TransformObject, TQ3Vector3D*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3ScaleTransform_SetScale(TQ3TransformObject, const TQ3Vector3D*) { return kQ3Failure; }
QD3D_API TQ3TransformObject QD3D_CALL Q3MatrixTransform_New(const TQ3Matrix4x4*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3MatrixTransform_GetMatrix(TQ3TransformObject, TQ3Matrix4x4*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3MatrixTransform_SetMatrix(TQ3TransformObject, const TQ3Matrix4x4*) { return kQ3Failure; }
QD3D_API TQ3ObjectType QD3D_CALL Q3Light_GetType(TQ3LightObject) { return 0; }
// This pair works on TQ3LightData, the structure the ambient light calls also take. The
// directional, point and spot lights each have a larger interface type of their own, with getters
// and setters to match.
QD3D_API TQ3Status QD3D_CALL Q3Light_GetData(TQ3LightObject, TQ3LightData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Light_SetData(TQ3LightObject, const TQ3LightData*) { return kQ3Failure; }
QD3D_API TQ3LightObject QD3D_CALL Q3AmbientLight_New(const TQ3LightData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3AmbientLight_GetData(TQ3LightObject, TQ3LightData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3AmbientLight_SetData(TQ3LightObject, const TQ3LightData*) { return kQ3Failure; }
// Takes its own data type, so a pointer to plain TQ3LightData does not compile here without a
// cast.
QD3D_API TQ3LightObject QD3D_CALL Q3DirectionalLight_New(const TQ3DirectionalLightData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3DirectionalLight_GetData(TQ3LightObject, TQ3DirectionalLightData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3DirectionalLight_SetData(TQ3LightObject, const TQ3DirectionalLightData*) { return kQ3Failure; }
QD3D_API TQ3LightObject QD3D_CALL Q3PointLight_New(const TQ3PointLightData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3PointLight_GetData(TQ3LightObject, TQ3PointLightData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3PointLight_SetData(TQ3LightObject, const TQ3PointLightData*) { return kQ3Failure; }
QD3D_API TQ3LightObject QD3D_CALL Q3SpotLight_New(const TQ3SpotLightData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3SpotLight_GetData(TQ3LightObject, TQ3SpotLightData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3SpotLight_SetData(TQ3LightObject, const TQ3SpotLightData*) { return kQ3Failure; }
QD3D_API TQ3ObjectType QD3D_CALL Q3Geometry_GetType(TQ3GeometryObject) { return 0; }
// The attribute set variable is left unwritten, and no reference is given out that the caller
// would have to release.
QD3D_API TQ3Status QD3D_CALL Q3Geometry_GetAttributeSet(TQ3GeometryObject, TQ3AttributeSet*) { return kQ3Failure; }
// Each geometry from here to the general polygon has the same four calls: create, get, set and
// empty the data. In QuickDraw 3D the last one releases what a successful get put into the
// caller's structure.
QD3D_API TQ3GeometryObject QD3D_CALL Q3Box_New(const TQ3BoxData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3Box_GetData(TQ3GeometryObject, TQ3BoxData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Box_SetData(TQ3GeometryObject, const TQ3BoxData*) { return kQ3Failure; }
// Leaves the structure untouched. Since Q3Box_GetData puts nothing into it, no references are owed
// from that call.
QD3D_API TQ3Status QD3D_CALL Q3Box_EmptyData(TQ3BoxData*) { return kQ3Failure; }
QD3D_API TQ3GeometryObject QD3D_CALL Q3Ellipsoid_New(const TQ3EllipsoidData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3Ellipsoid_GetData(TQ3GeometryObject, TQ3EllipsoidData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Ellipsoid_SetData(TQ3GeometryObject, const TQ3EllipsoidData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Ellipsoid_EmptyData(TQ3EllipsoidData*) { return kQ3Failure; }
QD3D_API TQ3GeometryObject QD3D_CALL Q3Cone_New(const TQ3ConeData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3Cone_GetData(TQ3GeometryObject, TQ3ConeData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Cone_SetData(TQ3GeometryObject, const TQ3ConeData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Cone_EmptyData(TQ3ConeData*) { return kQ3Failure; }
QD3D_API TQ3GeometryObject QD3D_CALL Q3Cylinder_New(const TQ3CylinderData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3Cylinder_GetData(TQ3GeometryObject, TQ3CylinderData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Cylinder_SetData(TQ3GeometryObject, const TQ3CylinderData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Cylinder_EmptyData(TQ3CylinderData*) { return kQ3Failure; }
QD3D_API TQ3GeometryObject QD3D_CALL Q3Disk_New(const TQ3DiskData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3Disk_GetData(TQ3GeometryObject, TQ3DiskData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Disk_SetData(TQ3GeometryObject, const TQ3DiskData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Disk_EmptyData(TQ3DiskData*) { return kQ3Failure; }
QD3D_API TQ3GeometryObject QD3D_CALL Q3Point_New(const TQ3PointData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3Point_GetData(TQ3GeometryObject, TQ3PointData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Point_SetData(TQ3GeometryObject, const TQ3PointData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Point_EmptyData(TQ3PointData*) { return kQ3Failure; }
QD3D_API TQ3GeometryObject QD3D_CALL Q3Line_New(const TQ3LineData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3Line_GetData(TQ3GeometryObject, TQ3LineData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Line_SetData(TQ3GeometryObject, const TQ3LineData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Line_EmptyData(TQ3LineData*) { return kQ3Failure; }
// The polygon's data describes its contours through pointers, and neither the structure nor what
// it points to is read.
QD3D_API TQ3GeometryObject QD3D_CALL Q3GeneralPolygon_New(const TQ3GeneralPolygonData*) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3GeneralPolygon_GetData(TQ3GeometryObject, TQ3GeneralPolygonData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3GeneralPolygon_SetData(TQ3GeometryObject, const TQ3GeneralPolygonData*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3GeneralPolygon_EmptyData(TQ3GeneralPolygonData*) { return kQ3Failure; }
// Takes no data, unlike the geometries above: a mesh starts empty and is built up by adding
// vertices and then faces that name them.
QD3D_API TQ3GeometryObject QD3D_CALL Q3Mesh_New(void) { return {}; }
// Delaying and resuming are meant as a pair, but both only report failure and no state is kept
// between them, so an unmatched call has no effect.
QD3D_API TQ3Status QD3D_CALL Q3Mesh_DelayUpdates(TQ3GeometryObject) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Mesh_ResumeUpdates(TQ3GeometryObject) { return kQ3Failure; }
QD3D_API TQ3MeshVertex QD3D_CALL Q3Mesh_VertexNew(TQ3GeometryObject, const TQ3Vertex3D*) { return {}; }
// The number is the length of the vertex array after it. Neither is examined, so a count of 0 or a
// null array gives the same empty face.
QD3D_API TQ3MeshFace QD3D_CALL Q3Mesh_FaceNew(TQ3GeometryObject, TQ3Uns32, const TQ3MeshVertex*, TQ3AttributeSet) { return {}; }
QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetNumVertices(TQ3GeometryObject, TQ3Uns32*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetNumFaces(TQ3GeometryObject, TQ3Uns32*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetNumEdges(TQ3GeometryObject, TQ3Uns32*) { return kQ3Failure; }
// An empty vertex is also the end mark of a walk, so a loop that runs until the result is null
// does its body zero times. The iterator is not initialised.
QD3D_API TQ3MeshVertex QD3D_CALL Q3Mesh_FirstMeshVertex(TQ3GeometryObject, TQ3MeshIterator*) { return {}; }
// Takes only the iterator, which carries the walk's state from the first call. It is not read
// here, so its contents do not matter to the result.
QD3D_API TQ3MeshVertex QD3D_CALL Q3Mesh_NextMeshVertex(TQ3MeshIterator*) { return {}; }
QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_FirstMeshEdge(TQ3GeometryObject, TQ3MeshIterator*) { return {}; }
QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_NextMeshEdge(TQ3MeshIterator*) { return {}; }
QD3D_API TQ3MeshFace QD3D_CALL Q3Mesh_FirstMeshFace(TQ3GeometryObject, TQ3MeshIterator*) { return {}; }
QD3D_API TQ3MeshFace QD3D_CALL Q3Mesh_NextMeshFace(TQ3MeshIterator*) { return {}; }
// The walks around a face or a vertex follow the same first-and-next pattern as those over the
// whole mesh, and end just as early.
QD3D_API TQ3MeshVertex QD3D_CALL Q3Mesh_FirstFaceVertex(TQ3GeometryObject, TQ3MeshFace, TQ3MeshIterator*) { return {}; }
QD3D_API TQ3MeshVertex QD3D_CALL Q3Mesh_NextFaceVertex(TQ3MeshIterator*) { return {}; }
QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_FirstFaceEdge(TQ3GeometryObject, TQ3MeshFace, TQ3MeshIterator*) { return {}; }
QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_NextFaceEdge(TQ3MeshIterator*) { return {}; }
QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_FirstVertexEdge(TQ3GeometryObject, TQ3MeshVertex, TQ3MeshIterator*) { return {}; }
QD3D_API TQ3MeshEdge QD3D_CALL Q3Mesh_NextVertexEdge(TQ3MeshIterator*) { return {}; }
// Neither face slot is written, so the status has to be tested before the two are compared or
// checked for null.
QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetEdgeFaces(TQ3GeometryObject, TQ3MeshEdge, TQ3MeshFace*, TQ3MeshFace*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetEdgeVertices(TQ3GeometryObject, TQ3MeshEdge, TQ3MeshVertex*, TQ3MeshVertex*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetFacePlaneEquation(TQ3GeometryObject, TQ3MeshFace, TQ3PlaneEquation*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetFaceNumVertices(TQ3GeometryObject, TQ3MeshFace, TQ3Uns32*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetVertexCoordinates(TQ3GeometryObject, TQ3MeshVertex, TQ3Point3D*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Mesh_GetEdgeAttributeSet(TQ3GeometryObject, TQ3MeshEdge, TQ3AttributeSet*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3Mesh_SetEdgeAttributeSet(TQ3GeometryObject, TQ3MeshEdge, TQ3AttributeSet) { return kQ3Failure; }
QD3D_API TQ3AttributeSet QD3D_CALL Q3AttributeSet_New(void) { return {}; }
// The value comes as an untyped pointer whose layout depends on the attribute type. It is neither
// read nor copied.
QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Add(TQ3AttributeSet, TQ3AttributeType, const void*) { return kQ3Failure; }
// Agrees with Q3AttributeSet_Get, which fails for each type: a caller that asks first does not go
// on to fetch.
QD3D_API TQ3Boolean QD3D_CALL Q3AttributeSet_Contains(TQ3AttributeSet, TQ3AttributeType) { return kQ3False; }
QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Get(TQ3AttributeSet, TQ3AttributeType, void*) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Clear(TQ3AttributeSet, TQ3AttributeType) { return kQ3Failure; }
QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_Empty(TQ3AttributeSet) { return kQ3Failure; }
// The type is both input and output, the current one going in and the next coming out. It stays
// unchanged here, so a loop has to end on the status.
QD3D_API TQ3Status QD3D_CALL Q3AttributeSet_GetNextAttributeType(TQ3AttributeSet, TQ3AttributeType*) { return kQ3Failure; }
// From here on the functions that fill a caller's structure return null and leave that structure
// unwritten, so neither the result nor the output argument may be used.
QD3D_API TQ3Point3D* QD3D_CALL Q3Point3D_Set(TQ3Point3D*, TQ3Float32, TQ3Float32, TQ3Float32) { return {}; }
QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Set(TQ3Vector3D*, TQ3Float32, TQ3Float32, TQ3Float32) { return {}; }
QD3D_API TQ3ColorRGB* QD3D_CALL Q3ColorRGB_Set(TQ3ColorRGB*, TQ3Float32, TQ3Float32, TQ3Float32) { return {}; }
QD3D_API TQ3Point3D* QD3D_CALL Q3Point3D_Transform(const TQ3Point3D*, const TQ3Matrix4x4*, TQ3Point3D*) { return {}; }
QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Transform(const TQ3Vector3D*, const TQ3Matrix4x4*, TQ3Vector3D*) { return {}; }
QD3D_API TQ3Vector3D* QD3D_CALL Q3Point3D_Subtract(const TQ3Point3D*, const TQ3Point3D*, TQ3Vector3D*) { return {}; }
QD3D_API TQ3Point3D* QD3D_CALL Q3Point3D_Vector3D_Add(const TQ3Point3D*, const TQ3Vector3D*, TQ3Point3D*) { return {}; }
// For a float the braces give 0, so any two points are reported 0 apart: (0,0,0) and (3,4,0) as
// much as two equal ones.
QD3D_API TQ3Float32 QD3D_CALL Q3Point3D_Distance(const TQ3Point3D*, const TQ3Point3D*) { return {}; }
QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Add(const TQ3Vector3D*, const TQ3Vector3D*, TQ3Vector3D*) { return {}; }
QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Subtract(const TQ3Vector3D*, const TQ3Vector3D*, TQ3Vector3D*) { return {}; }
QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Scale(const TQ3Vector3D*, TQ3Float32, TQ3Vector3D*) { return {}; }
QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Negate(const TQ3Vector3D*, TQ3Vector3D*) { return {}; }
QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Cross(const TQ3Vector3D*, const TQ3Vector3D*, TQ3Vector3D*) { return {}; }
QD3D_API TQ3Float32 QD3D_CALL Q3Vector3D_Dot(const TQ3Vector3D*, const TQ3Vector3D*) { return {}; }
// Gives 0 for each vector, so a caller that divides by the length has to handle zero.
QD3D_API TQ3Float32 QD3D_CALL Q3Vector3D_Length(const TQ3Vector3D*) { return {}; }
QD3D_API TQ3Vector3D* QD3D_CALL Q3Vector3D_Normalize(const TQ3Vector3D*, TQ3Vector3D*) { return {}; }
QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Matrix4x4_SetIdentity(TQ3Matrix4x4*) { return {}; }
// TranslateTransform::GetMatrix reaches its matrix through this name and drops the returned
// pointer, so a null result goes unnoticed there. The scale and rotate functions below are used in
// the same way.
QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Matrix4x4_SetTranslate(TQ3Matrix4x4*, TQ3Float32, TQ3Float32, TQ3Float32) { return {}; }
QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Matrix4x4_SetScale(TQ3Matrix4x4*, TQ3Float32, TQ3Float32, TQ3Float32) { return {}; }
QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Matrix4x4_SetRotateAboutAxis(TQ3Matrix4x4*, const TQ3Point3D*, const TQ3Vector3D*, TQ3Float32) { return {}; }
QD3D_API TQ3Matrix4x4* QD3D_CALL Q3Matrix4x4_Multiply(const TQ3Matrix4x4*, const TQ3Matrix4x4*, TQ3Matrix4x4*) { return {}; }
// The count is 0, in keeping with creation functions that make no objects.
QD3D_API unsigned long QD3D_CALL Q3Debug_CountLiveObjects(void) { return {}; }
// Both numbers are ignored: nothing is recorded, and later creations behave as before the call.
QD3D_API void QD3D_CALL Q3Debug_SetCreationFailure(unsigned long, unsigned long) { }
QD3D_API TQ3Uns32 QD3D_CALL Q3Debug_GetReferenceCount(TQ3Object) { return {}; }
}
