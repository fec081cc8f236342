/* hexdump.c -- show a file as hexadecimal bytes and printable text */
#include <stdio.h>

/* Each pass of main reads up to 16 bytes and dump_line prints them as one line, so the file is
   never held whole in memory. */
#define BYTES_PER_LINE 16

static void dump_line(long offset, const unsigned char *buf, int n)
{
    int i;

    printf("%08lx  ", offset);
    /* Missing bytes of a short last line are padded with three spaces each, which keeps the text
       column aligned: 5 bytes leave 33 spaces. */
    for (i = 0; i < BYTES_PER_LINE; i++) {
        if (i < n)
            printf("%02x ", buf[i]);
        else
            printf("   ");
    }
    printf(" |");
    for (i = 0; i < n; i++)
        putchar(buf[i] >= 32 && buf[i] < 127 ? buf[i] : '.');
    printf("|\n");
}

int main(int argc, char **argv)
{
    unsigned char buf[BYTES_PER_LINE];
    long offset = 0;
    size_t n;
    FILE *fp;

    if (argc != 2) {
        fprintf(stderr, "usage: hexdump file\n");
        return 1;
    }
    fp = fopen(argv[1], "rb");
    if (!fp) {
        perror(argv[1]);
        return 1;
    }
    while ((n = fread(buf, 1, sizeof buf, fp)) > 0) {
        dump_line(offset, buf, (int) n);
        offset += (long) n;
    }
    fclose(fp);
    return 0;
}
