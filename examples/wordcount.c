/* wordcount.c -- count lines, words and characters of text files */
#include <stdio.h>
#include <ctype.h>

/* Each input is read once, a character at a time, into its own zeroed set of counts, which main
   prints and then adds to a running total; with no arguments standard input is counted instead. */
#define IN_WORD  1
#define OUT_WORD 0

struct counts {
    long lines;
    long words;
    long chars;
};

static void count_stream(FILE *fp, struct counts *c)
{
    int ch;
    int state = OUT_WORD;

    while ((ch = getc(fp)) != EOF) {
        c->chars++;
        if (ch == '\n')
            c->lines++;
        if (isspace(ch)) {
            state = OUT_WORD;
        } else if (state == OUT_WORD) {
            /* A word is counted at its first character, so runs of spaces add nothing: "a  b\n"
               gives 1 line, 2 words and 5 characters. */
            state = IN_WORD;
            c->words++;
        }
    }
}

static void print_counts(const struct counts *c, const char *name)
{
    printf("%7ld %7ld %7ld %s\n", c->lines, c->words, c->chars, name);
}

int main(int argc, char *argv[])
{
    struct counts total = { 0, 0, 0 };
    int i;

    if (argc < 2) {
        struct counts c = { 0, 0, 0 };
        count_stream(stdin, &c);
        print_counts(&c, "");
        return 0;
    }
    for (i = 1; i < argc; i++) {
        struct counts c = { 0, 0, 0 };
        FILE *fp = fopen(argv[i], "r");
        if (fp == NULL) {
            fprintf(stderr, "wordcount: cannot open %s\n", argv[i]);
            continue;
        }
        count_stream(fp, &c);
        fclose(fp);
        print_counts(&c, argv[i]);
        total.lines += c.lines;
        total.words += c.words;
        total.chars += c.chars;
    }
    /* The total appears for two or more arguments, even when some could not be opened. */
    if (argc > 2)
        print_counts(&total, "total");
    return 0;
}
