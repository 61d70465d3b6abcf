# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The flags of the web platform beyond its machine's target and headers (wasm32.cmake): how the
# core and the page's module are compiled and linked. Included by project_flags.cmake.

# Small: the module is embedded in the page, which every visitor loads whole.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Oz>)

# tarvelin_wasm_module_flags(<module>): the module has no entry of its own, as the page calls the
# functions it exports; no name or debug section, and only what those functions reach.
function(tarvelin_wasm_module_flags module)
  target_link_options(${module} PRIVATE --no-entry --strip-all --gc-sections)
endfunction()
