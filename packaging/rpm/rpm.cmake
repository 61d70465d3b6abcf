# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The RPM of the Linux program, for the 64-bit machines the RPM distributions still ship for,
# where rpmbuild is there, declared here alone: the settings CPack takes from the build.
# rpm_settings.cmake gives cpack the package's steps.
#
# The RPM is held to rpmlint (rpmlint.toml): a summary as a sentence, the licence, a packager and
# a home, the description in lines rpmlint can show, no claim on the folders of the file system
# but its own (/usr/share/tarvelin among them, which an erase then removes), the manual page
# compressed, and the licence text and the program's copyright file as %license in
# /usr/share/licenses/tarvelin, where the RPM distributions keep them (both
# rpm_documentation.cmake). The rpm settings that make it reproducible: the build time and every
# file's time from SOURCE_DATE_EPOCH, one build host name, and none of the links by build ID under
# /usr/lib/.build-id, which would claim the ID of the program for this package.
if(NOT package_rpm)
  return()
endif()
tarvelin_package_format(RPM)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${package_rpm_architecture})
set(CPACK_RPM_PACKAGE_RELEASE ${TARVELIN_PACKAGE_REVISION})
set(CPACK_RPM_FILE_NAME ${package_rpm})
set(CPACK_RPM_PACKAGE_SUMMARY "Writes lists of test routes for the OSKE router")
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_URL "https://tarvelin.invalid/")
set(CPACK_RPM_PACKAGE_VENDOR "The TARVELIN developers")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${package_description}")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_LIST_DIR}/changelog.rpm)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses)
set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/tarvelin/LICENSE" "%license /usr/share/licenses/tarvelin/copyright")
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none")
