# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in the release build writes packages/hushrun_<version>_<arch>.deb.
# Shared-library dependencies are worked out by dpkg-shlibdeps from the programs themselves;
# only what the programs load by path is listed by hand (the UI font). lintian passes it at its
# default level (packaging/check-package.sh runs it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hushrun)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Hush Run developers")
set(CPACK_PACKAGE_CONTACT "Hush Run developers <maintainers@hushrun.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D stealth runner: sneak past the guards, beat your rival")
# Lines of at most 80 columns, as the control file's extended description wants them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Hush Run is a single-player 3D stealth runner. Switch between crawling,\n"
       "sneaking along walls, climbing and swinging on ropes as the track demands,\n"
       "press in time for a speed bonus, and reach the finish before the rival on\n"
       "the next lane.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# strip keeps the compiler's .comment and .note sections, which a package has no use for.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/StripSections.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# Directories 0755 and files 0644 (0755 for the programs), whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(CPack)
