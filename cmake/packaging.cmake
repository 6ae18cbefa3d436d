# The Debian package. Library dependencies come from dpkg-shlibdeps; the rest are what
# the program needs at run time beyond its libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Varnelo developers <maintainers@varnelo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "QQ account number lookup")
set(CPACK_PACKAGE_DESCRIPTION
    "Type a QQ account number and Varnelo fetches the account's presence image, avatar\n and show pictures, tells whether it is online and opens links built from it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts with CJK glyphs at the sizes the windows use; GIO's proxy module; certificates
# for https fetches; the SVG pixbuf loader and the MIME database that picks it, without
# which GTK's theme cannot load the pictures it draws radio bullets and check marks with
# (GTK only recommends the loader, and a system without recommends lacks it).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-arphic-uming, glib-networking, ca-certificates, librsvg2-common, shared-mime-info")
# The desktop's handler lookup for opened links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
