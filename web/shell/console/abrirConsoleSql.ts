// The SQL console belongs to the root, which listens for this event; anything that offers
// to open it (the user menu) dispatches the event instead of importing the root.

/** The window event that opens the SQL console. */
export const eventoAbrirConsoleSql = 'zelvor:abrir-console-sql'

export function abrirConsoleSql(): void {
  window.dispatchEvent(new Event(eventoAbrirConsoleSql))
}
