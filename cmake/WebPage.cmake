# Puts the player's script (PLAYER) into the page template (TEMPLATE) where it
# says @VANU_PLAYER_SCRIPT@, and writes OUTPUT whole (through a partial file).
file(READ ${TEMPLATE} page)
file(READ ${PLAYER} script)
# The script sits inside a <script> element, which the first "</script" ends.
string(FIND "${script}" "</script" early)
if(NOT early EQUAL -1)
  message(FATAL_ERROR "${PLAYER} contains \"</script\" and cannot be put inside a page")
endif()
string(REPLACE "@VANU_PLAYER_SCRIPT@" "${script}" page "${page}")
file(WRITE ${OUTPUT}.partial "${page}")
file(RENAME ${OUTPUT}.partial ${OUTPUT})
