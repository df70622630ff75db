# Writes a C++ source that holds the schema SQL, so that the program needs
# no .sql file at run time.
#   cmake -DSQL_FILE=schema.sql -DOUT_FILE=schema_sql.cpp -P embed_sql.cmake
file(READ "${SQL_FILE}" sql)
string(FIND "${sql}" ")KELVO_SQL\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${SQL_FILE} contains the raw-string delimiter")
endif()
set(text "// Generated from schema.sql by embed_sql.cmake; do not edit.\n")
string(APPEND text "#include \"core/schema/SchemaCatalog.h\"\n\n")
string(APPEND text "namespace schema {\n")
string(APPEND text "const char* SchemaSql() {\n    return R\"KELVO_SQL(${sql})KELVO_SQL\";\n}\n")
string(APPEND text "}  // namespace schema\n")
file(WRITE "${OUT_FILE}.tmp" "${text}")
file(COPY_FILE "${OUT_FILE}.tmp" "${OUT_FILE}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_FILE}.tmp")
