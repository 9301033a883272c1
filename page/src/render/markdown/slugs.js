// Heading ids the way GitHub makes them, so links written for GitHub work here:
// lower case, punctuation and symbols dropped (letters of every script kept),
// spaces to hyphens, and "-1", "-2" for repeats.
const REMOVED = /[^\p{L}\p{M}\p{N}\p{Pc} -]/gu;
const states = new WeakMap();
// A new version of a document replays the headings above its change: the same texts again.
const BASES_KEPT = 65536;
const bases = new Map();

function baseOf(text) {
  let base = bases.get(text);
  if (base === undefined) {
    if (bases.size >= BASES_KEPT) bases.clear();
    base = text.toLowerCase().replace(REMOVED, '').replace(/ /g, '-');
    bases.set(text, base);
  }
  return base;
}

// `from`: a slugger to go on from, which is left as it is.
export function createSlugger(from = null) {
  const seen = new Map(states.get(from));
  const slug = (text) => {
    const base = baseOf(text);
    let result = base;
    while (seen.has(result)) {
      const count = seen.get(base) + 1;
      seen.set(base, count);
      result = `${base}-${count}`;
    }
    seen.set(result, 0);
    return result;
  };
  states.set(slug, seen);
  return slug;
}

// A slugger past `given`, headings that already have their ids ({ text, id }, in order):
// what they leave behind is set down as it stands instead of being worked out again.
export function sluggerAfter(given) {
  const slug = createSlugger();
  const seen = states.get(slug);
  for (const { text, id } of given) {
    const base = baseOf(text);
    if (id !== base) seen.set(base, Number(id.slice(base.length + 1)));
    seen.set(id, 0);
  }
  return slug;
}
