export const ARQUIVO_DE_DESENVOLVIMENTO: string
export function lerChavesDeDesenvolvimento(arquivo?: string): { chaveAssinatura: Buffer; tokenCanal: string }
