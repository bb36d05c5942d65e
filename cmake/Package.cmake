# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in the release build writes packages/hushrun_<version>_<arch>.deb.
# Shared-library dependencies are worked out by dpkg-shlibdeps from the programs themselves;
# only what the programs load by path is listed by hand (the UI font).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hushrun)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Hush Run developers")
set(CPACK_PACKAGE_CONTACT "Hush Run developers <maintainers@hushrun.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D stealth runner: sneak past the guards, beat your rival")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Hush Run is a single-player 3D stealth runner. Switch between crawling, sneaking along\n"
       "walls, climbing and swinging on ropes as the track demands, press in time for a speed\n"
       "bonus, and reach the finish before the rival on the next lane.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)

include(CPack)
