/* rpn.c -- reverse Polish calculator: 3 4 + 2 * prints 14 */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
#include "stack.h"

#define MAXTOKEN 100
#define NUMBER   '0'

static int get_token(char *s, int max)
{
    int c, i = 0;

    while ((c = getchar()) == ' ' || c == '\t')
        ;
    if (c == EOF)
        return EOF;
    if (!isdigit(c)) {
        s[0] = (char) c;
        s[1] = '\0';
        return c;
    }
    s[i++] = (char) c;
    while (isdigit(c = getchar()) && i < max - 1)
        s[i++] = (char) c;
    s[i] = '\0';
    if (c != EOF)
        ungetc(c, stdin);
    return NUMBER;
}

int main(void)
{
    char token[MAXTOKEN];
    int type, right;

    while ((type = get_token(token, MAXTOKEN)) != EOF) {
        switch (type) {
        case NUMBER:
            push(atoi(token));
            break;
        case '+':
            push(pop() + pop());
            break;
        case '*':
            push(pop() * pop());
            break;
        case '-':
            right = pop();
            push(pop() - right);
            break;
        case '/':
            right = pop();
            if (right != 0)
                push(pop() / right);
            else
                printf("error: division by zero\n");
            break;
        case '\n':
            if (stack_depth() > 0)
                printf("\t%d\n", pop());
            clear_stack();
            break;
        default:
            printf("error: unknown command %s\n", token);
            break;
        }
    }
    return 0;
}
