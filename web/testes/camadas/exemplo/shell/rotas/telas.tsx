export const telas = {}
