# Turns a program's --help text into a manual page.
# cmake -DPROGRAM=path -DOUTPUT=file.1 -DVERSION=x -P HelpToMan.cmake
get_filename_component(name ${PROGRAM} NAME)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${rc}")
endif()
# Lines starting with a dot or a quote would be taken as requests; backslashes as escapes.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TOUPPER ${name} title)
file(WRITE ${OUTPUT} ".TH ${title} 1 \"\" \"${name} ${VERSION}\" \"User Commands\"
.SH NAME
${name} \\- simulated TARVO 740-742 module for trying and testing TARVO-MAX
.SH SYNOPSIS
.B ${name}
[\\fIoptions\\fR]
.SH DESCRIPTION
The text below is the program's own \\fB\\-\\-help\\fR.
.PP
.nf
${help}.fi
.SH SEE ALSO
.BR tarvo-max (1)
")
