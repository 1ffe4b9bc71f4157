# CPack: a Debian package of the install above. Its library dependencies come from dpkg-shlibdeps; the font
# and the GL driver are looked up at run time, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME snowcrowd)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SNOW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait one-finger 3D ski game")
set(CPACK_PACKAGE_DESCRIPTION "Drag left and right to steer a crowd of skiers down a snow slope, through
trees, gates, ramps and animals, past the finish line and into a row of
bonus blocks whose coins are banked for the next level.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libgl1-mesa-dri")
include(CPack)
