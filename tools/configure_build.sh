# The one configuration of build/, shared by the play, test and package scripts so that
# none of them compiles again what another has compiled (sourced by them): the game is
# always built with Debian's hardening flags, as its package is.
# Needs dpkg-buildflags (package dpkg-dev).

# Fortified functions, the stack protector, and relocations made read-only once bound at
# start-up; Debian's compiler makes position-independent executables by itself.
hardening_flags() {
  DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"
}

# configure_build ON|OFF: ON builds the tests and benchmarks as well (they need
# GoogleTest and Google Benchmark), OFF only the game and its tools.
# Installed under /usr, as the package is, also where an older build/ remembers another prefix.
configure_build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRONAX_BUILD_TESTS="$1" \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(hardening_flags CPPFLAGS) $(hardening_flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(hardening_flags LDFLAGS)"
}
