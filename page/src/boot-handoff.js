// What the page's first script (boot.js, a classic script) starts and the page's modules
// take over: the channel to the host and the render worker.
export const BOOT = Symbol.for('kestrune.boot');
