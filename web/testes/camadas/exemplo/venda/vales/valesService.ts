export const valesService = {}
