/* For tests: a module SQLite could load as an extension. Loading it creates the file named by
 * SQL_PROBE_MARKER, so a test sees whether code was loaded. */
#include <stdio.h>
#include <stdlib.h>

int sqlite3_extension_init(void* db, char** error, const void* api)
{
    (void)db;
    (void)error;
    (void)api;
    const char* marker = getenv("SQL_PROBE_MARKER");
    if (marker != NULL) {
        FILE* f = fopen(marker, "w");
        if (f != NULL)
            fclose(f);
    }
    return 0;
}
