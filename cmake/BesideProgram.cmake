# Files that stand beside the program in bin/: the blank database template
# and the default database, both made by our own tool from the schema, and
# the example model. The program depends on them, so that building it alone
# (as scripts/run does) leaves a program that starts.

set(KELVO_SCHEMA_SQL ${CMAKE_SOURCE_DIR}/src/core/schema/schema.sql)
set(KELVO_SCHEMA_EMBED ${CMAKE_SOURCE_DIR}/src/core/schema/embed_sql.cmake)
set(KELVO_SCHEMA_CPP ${CMAKE_BINARY_DIR}/generated/schema_sql.cpp)

# The schema SQL becomes part of kelvo_core, re-made when schema.sql changes.
add_custom_command(
  OUTPUT ${KELVO_SCHEMA_CPP}
  COMMAND ${CMAKE_COMMAND} -DSQL_FILE=${KELVO_SCHEMA_SQL}
          -DOUT_FILE=${KELVO_SCHEMA_CPP} -P ${KELVO_SCHEMA_EMBED}
  DEPENDS ${KELVO_SCHEMA_SQL} ${KELVO_SCHEMA_EMBED}
  COMMENT "Embedding the database schema"
  VERBATIM)
target_sources(kelvo_core PRIVATE ${KELVO_SCHEMA_CPP})

add_executable(make_databases ${CMAKE_SOURCE_DIR}/src/app/make_databases.cpp)
target_link_libraries(make_databases PRIVATE kelvo_core)

set(KELVO_DATABASES
    ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Kelvo_Blank.mdb
    ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Kelvo.mdb)
add_custom_command(
  OUTPUT ${KELVO_DATABASES}
  COMMAND make_databases ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
  DEPENDS make_databases ${KELVO_SCHEMA_SQL}
  COMMENT "Writing Kelvo_Blank.mdb and Kelvo.mdb"
  VERBATIM)
add_custom_target(kelvo_databases ALL DEPENDS ${KELVO_DATABASES})
add_dependencies(kelvo kelvo_databases)

# The example model, copied as it stands; a changed or added file is copied
# again on the next build.
file(GLOB KELVO_EXAMPLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/examples/*)
set(KELVO_EXAMPLES)
foreach(src IN LISTS KELVO_EXAMPLE_SOURCES)
  get_filename_component(name ${src} NAME)
  set(dst ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/examples/${name})
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
    DEPENDS ${src}
    VERBATIM)
  list(APPEND KELVO_EXAMPLES ${dst})
endforeach()
add_custom_target(kelvo_examples ALL DEPENDS ${KELVO_EXAMPLES})
add_dependencies(kelvo kelvo_examples)
