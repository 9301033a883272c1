// The attribute that carries the renderer's token on the code blocks it made.
// The token is new for every document and never part of it, so raw HTML
// cannot write a block that passes for ours.
export const OWN_BLOCK_ATTRIBUTE = 'data-own';
