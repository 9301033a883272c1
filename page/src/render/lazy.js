// Work that only matters on screen (highlighting, diagrams) runs when a chunk
// comes within about a screen of the visible area.
function scrollParent(element) {
  for (let node = element.parentElement; node && node !== document.documentElement; node = node.parentElement) {
    const { overflowY } = getComputedStyle(node);
    if (overflowY === 'auto' || overflowY === 'scroll') return node;
  }
  return null;
}

export function watchNearViewport(root, onNear) {
  const observer = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      observer.unobserve(entry.target);
      onNear(entry.target);
    }
  }, { root: scrollParent(root), rootMargin: '100% 0px' });
  return observer;
}
