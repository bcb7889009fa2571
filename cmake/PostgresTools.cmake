# Where Debian's postgresql package keeps the server's programs (initdb, postgres,
# pg_ctl), for the tests and figures that start a PostgreSQL of their own: the newest
# installed version's bin folder, in RINGWAKE_PG_BIN. Without the package the folder is
# still named, and what needs it says what to install.
file(GLOB pg_bin_dirs /usr/lib/postgresql/*/bin)
list(SORT pg_bin_dirs COMPARE NATURAL ORDER DESCENDING)
find_program(RINGWAKE_PG_INITDB initdb HINTS ${pg_bin_dirs} NO_DEFAULT_PATH)
if(RINGWAKE_PG_INITDB)
  get_filename_component(RINGWAKE_PG_BIN "${RINGWAKE_PG_INITDB}" DIRECTORY)
else()
  set(RINGWAKE_PG_BIN /usr/lib/postgresql/15/bin)
endif()
