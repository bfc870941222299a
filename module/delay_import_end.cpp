// GNU ld places dlltool's delay-load descriptor in .text$2 with nothing after
// it; this all-zero descriptor sorts right behind it and ends the table, so
// the image's delay-import directory can point at a well-formed list.
extern "C" __attribute__((section(".text$2z"), used, aligned(4)))
const unsigned char qiro_delay_import_end[32] = {};
