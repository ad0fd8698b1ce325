# The game's files beside its executable: share/ringwash/{data,assets} under the build tree and the
# install prefix alike, so bin/ringwash finds them as ../share/ringwash from wherever the tree lies.
# The install tree is fixed at bin/ and share/ringwash/ because the game looks exactly there.

# The build tree links to the source folders rather than copying them: an edit, a new file or a
# removed one reaches the next run at once, with no rebuild and no stale copy.
set(RINGWASH_BUILD_SHARE ${CMAKE_BINARY_DIR}/share/ringwash)
add_custom_command(
  OUTPUT ${RINGWASH_BUILD_SHARE}/data ${RINGWASH_BUILD_SHARE}/assets
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RINGWASH_BUILD_SHARE}
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_SOURCE_DIR}/data ${RINGWASH_BUILD_SHARE}/data
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_SOURCE_DIR}/assets ${RINGWASH_BUILD_SHARE}/assets
  COMMENT "Linking share/ringwash to data/ and assets/"
  VERBATIM)
add_custom_target(rw_share ALL DEPENDS ${RINGWASH_BUILD_SHARE}/data ${RINGWASH_BUILD_SHARE}/assets)
add_dependencies(ringwash rw_share)

install(TARGETS ringwash ringwash-server RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/ringwash/data PATTERN README.md EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/ringwash/assets)
