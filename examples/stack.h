/* stack.h -- integer stack used by rpn.c */
#ifndef STACK_H
#define STACK_H

void push(int value);
int pop(void);
int stack_depth(void);
void clear_stack(void);

#endif
