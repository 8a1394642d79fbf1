export const TelaCaixa = () => null
