// The reason a sale is voided with: long enough to mean something to whoever reads it
// in the back office.
export const TEXTO_MOTIVO_CURTO = 'O motivo precisa ter ao menos 3 palavras e 15 caracteres.'

/** The refusal text, or null when the trimmed reason has 15 characters and 3 words. */
export function motivoMinimo(motivo: string | null | undefined): string | null {
  const t = (motivo ?? '').trim()
  const palavras = t === '' ? 0 : t.split(/\s+/).length
  return Array.from(t).length >= 15 && palavras >= 3 ? null : TEXTO_MOTIVO_CURTO
}

/** The Paraguayan company takes a free RUC/CI text on the note instead of a CPF/CNPJ. */
export function ehParaguai(pais: string | null | undefined): boolean {
  const t = (pais ?? '').normalize('NFD').replace(/[\u0300-\u036f]/g, '').trim().toUpperCase()
  return t === 'PARAGUAI' || t === 'PARAGUAY' || t === 'PY' || t === 'PRY'
}
