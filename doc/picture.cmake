# Prints one example of the language guide and draws the sheet as a PNG.
#   cmake -DLFPRINT=... -DLFPIF=... -DSOURCE=x.pre -DCONFIG=lfconf.dat
#         -DFONTS=dir -DWORK=dir -DOUT=x.png -P picture.cmake
# A line ".** model N" in the example picks the printer model (a colour one
# for the hues); the default is the shipped configuration's. A printed example
# that raises a diagnostic fails the build, so the guide never shows a
# repaired page.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${SOURCE} _text)
file(READ ${CONFIG} _config)
if(_text MATCHES "\n\\.\\*\\* model ([0-9]+)")
  string(REGEX REPLACE "\n\\.qq [0-9]+" "\n.qq ${CMAKE_MATCH_1}" _config "${_config}")
endif()
string(REGEX MATCH "\n\\.qq ([0-9]+)" _ "${_config}")
set(_model ${CMAKE_MATCH_1})
file(WRITE ${WORK}/lfconf.dat "${_config}")
file(WRITE ${WORK}/example.pre "${_text}")
# Files an example includes stand beside it as .inc files.
get_filename_component(_source_dir ${SOURCE} DIRECTORY)
file(GLOB _included ${_source_dir}/*.inc)
if(_included)
  file(COPY ${_included} DESTINATION ${WORK})
endif()
# A line ".** keys: TEXT" types TEXT and Enter at the example's .ke line;
# /lock keeps the Esc polls from taking the typed keys first.
set(_keys /dev/null)
set(_lock)
if(_text MATCHES "\n\\.\\*\\* keys: ([^\n]*)")
  file(WRITE ${WORK}/keys "${CMAKE_MATCH_1}\r")
  set(_keys ${WORK}/keys)
  set(_lock /lock)
endif()

# Only the build's fonts; drives and the rest of the environment stay out.
set(ENV{LUMAFOIL_APPEND} ${FONTS})
foreach(_drive A B C D)
  unset(ENV{LUMAFOIL_DRIVE_${_drive}})
endforeach()
# A line ".** screen" makes the example a screen show: the picture is the
# screen as the show's last wait shows it, through the PNG presenter.
if(_text MATCHES "\n\\.\\*\\* screen")
  set(ENV{LUMAFOIL_DISPLAY} png:${WORK}/shots)
  set(ENV{LUMAFOIL_SOUND} off)
  file(MAKE_DIRECTORY ${WORK}/shots)
  execute_process(COMMAND ${LFPRINT} example /screen WORKING_DIRECTORY ${WORK} TIMEOUT 60
                  INPUT_FILE /dev/null OUTPUT_VARIABLE _out ERROR_VARIABLE _out RESULT_VARIABLE _rc)
  file(GLOB _shots ${WORK}/shots/screen-*.png)
  if(NOT _rc EQUAL 0 OR NOT _shots)
    message(FATAL_ERROR "${SOURCE} does not show (status ${_rc}); it needs a .wait and an .exit:\n${_out}")
  endif()
  list(SORT _shots)
  list(GET _shots -1 _last)
  get_filename_component(_out_dir ${OUT} DIRECTORY)
  file(MAKE_DIRECTORY ${_out_dir})
  file(COPY_FILE ${_last} ${OUT})
  return()
endif()

execute_process(COMMAND ${LFPRINT} example /output:example ${_lock} WORKING_DIRECTORY ${WORK}
                INPUT_FILE ${_keys} OUTPUT_VARIABLE _out ERROR_VARIABLE _out RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0 OR _out MATCHES "  Line [0-9]+:|at end of page\\.")
  message(FATAL_ERROR "${SOURCE} does not print cleanly (status ${_rc}):\n${_out}")
endif()

# The sheet is as long as the paper moved for the example's one page.
execute_process(COMMAND ${LFPIF} example.pif --model ${_model} --info WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE _info RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0 OR NOT _info MATCHES "paper moved: ([0-9]+) rows")
  message(FATAL_ERROR "lfpif cannot read the print of ${SOURCE}:\n${_info}")
endif()
execute_process(COMMAND ${LFPIF} example.pif --model ${_model} --square --page-length ${CMAKE_MATCH_1}
                        --out sheet
                WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE _info RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0 OR NOT EXISTS ${WORK}/sheet-1.png)
  message(FATAL_ERROR "lfpif drew no sheet for ${SOURCE}:\n${_info}")
endif()
get_filename_component(_out_dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${_out_dir})
file(COPY_FILE ${WORK}/sheet-1.png ${OUT})
