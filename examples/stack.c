/* stack.c -- a small integer stack for the RPN calculator */
#include <stdio.h>
#include <stdlib.h>
#include "stack.h"

#define STACK_SIZE 64

static int stack[STACK_SIZE];
static int depth = 0;

void push(int value)
{
	if (depth >= STACK_SIZE) {
		fprintf(stderr, "stack full, %d dropped\n", value);
		return;
	}
	stack[depth++] = value;
}

int pop(void)
{
	if (depth == 0) {
		fprintf(stderr, "stack empty\n");
		return 0;
	}
	return stack[--depth];
}

int stack_depth(void)
{
	return depth;
}

void clear_stack(void)
{
	depth = 0;
}
