# Installation: the three libraries, the two public headers, a CMake package and
# pkg-config files. Filled in once the libraries exist.
