// The shapes of host messages the page acts on; anything else is ignored whole.
const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const isCount = (value) => Number.isSafeInteger(value) && value >= 0;

const KINDS = {
  string: (value) => typeof value === 'string',
  boolean: (value) => typeof value === 'boolean',
  object: isObject,
  array: Array.isArray,
  count: isCount,
  navigation: (value) => isObject(value)
    && typeof value.canGoBack === 'boolean' && typeof value.canGoForward === 'boolean',
  action: (value) => value === 'historyBack' || value === 'historyForward',
};

// A trailing "?" marks a member that may be missing.
const SHAPES = new Map(Object.entries({
  init: { settings: 'object', recent: 'array', version: 'string?' },
  document: {
    path: 'string',
    name: 'string',
    content: 'string',
    encoding: 'string?',
    modified: 'boolean?',
    manualReload: 'boolean?',
    snapshotId: 'string?',
    imageBaseUrl: 'string?',
    fragment: 'string?',
    resourceWarning: 'string?',
    resourceWarningCode: 'string?',
    navigationId: 'string?',
    navigation: 'navigation?',
    historyNavigation: 'boolean?',
    recent: 'array?',
    resourcesPrepared: 'boolean?',
    resourceUnavailable: 'count?',
    resourcesIncomplete: 'boolean?',
  },
  navigation: { canGoBack: 'boolean', canGoForward: 'boolean' },
  resourcesPrepared: { snapshotId: 'string', unavailable: 'count' },
  status: { message: 'string', code: 'string?' },
  error: { message: 'string', code: 'string?' },
  action: { action: 'action' },
}));

export function isHostMessage(message) {
  if (!isObject(message) || typeof message.type !== 'string') return false;
  const shape = SHAPES.get(message.type);
  if (!shape) return false;
  return Object.entries(shape).every(([member, kind]) => {
    const optional = kind.endsWith('?');
    if (!Object.hasOwn(message, member)) return optional;
    return KINDS[optional ? kind.slice(0, -1) : kind](message[member]);
  });
}

// Recent entries are shown one by one; a bad entry is skipped, not the whole list.
export function recentEntries(list) {
  return list.filter((entry) => isObject(entry)
    && typeof entry.path === 'string' && entry.path !== ''
    && (typeof entry.name === 'string' || entry.name === undefined));
}
