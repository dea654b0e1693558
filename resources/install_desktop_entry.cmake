# Writes the .desktop entry for the folder the helper is installed into, at
# install time, so that `cmake --install --prefix <folder>` gets it right.
# Expects TEMPLATE and PREFIX.

# Values of a desktop entry escape the backslash and control characters.
function(desktop_string_escape out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# An Exec argument is double-quoted, with ", `, $ and \ escaped inside.
function(desktop_exec_argument out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "`" "\\`" value "${value}")
    string(REPLACE "$" "\\$" value "${value}")
    string(REPLACE "%" "%%" value "${value}")
    desktop_string_escape(value "\"${value}\"")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

get_filename_component(folder "${PREFIX}" ABSOLUTE)
desktop_exec_argument(DESKTOP_EXEC "${folder}/QuillmarkServerHelper")
desktop_string_escape(DESKTOP_PATH "${folder}")
desktop_string_escape(DESKTOP_ICON "${folder}/icons/hicolor/48x48/apps/quillmark-server-helper.png")
configure_file("${TEMPLATE}" "$ENV{DESTDIR}${folder}/QuillmarkServerHelper.desktop" @ONLY)
message(STATUS "Installing: $ENV{DESTDIR}${folder}/QuillmarkServerHelper.desktop")
