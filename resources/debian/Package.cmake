# The Debian package, built by tools/package.sh: cpack -G DEB in a Release
# build configured with the prefix /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zolvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zolvo developers")
set(CPACK_PACKAGE_CONTACT "The Zolvo developers <maintainers@zolvo.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure and operate the Zolvo home-automation controller")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop program of the Zolvo, a home-automation controller on a USB port:\n\
rooms, appliances, scenes and the timer program the Zolvo runs on its own.\n\
zolvoctl is its command-line companion; zolvo-serve.service runs its web\n\
service for the phone app on a PC without a screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zolvo.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The screens are laid out in pixels for Arial; Liberation Sans has its metrics.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/postinst ${CMAKE_CURRENT_LIST_DIR}/prerm ${CMAKE_CURRENT_LIST_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
