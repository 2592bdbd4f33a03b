# Cross build for arm64 Linux with Debian's cross toolchain
# (crossbuild-essential-arm64). Libraries come from a sysroot of Debian's
# arm64 packages unpacked by sysroot.sh, never installed into the system.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(DUNMARROW_ARM64_SYSROOT "" CACHE PATH "the arm64 packages unpacked by sysroot.sh")
set(CMAKE_FIND_ROOT_PATH ${DUNMARROW_ARM64_SYSROOT} /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks in the sysroot when the caller sets PKG_CONFIG_LIBDIR and
# PKG_CONFIG_SYSROOT_DIR (./run arm64 does).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${DUNMARROW_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu -E
    LD_LIBRARY_PATH=${DUNMARROW_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu)
