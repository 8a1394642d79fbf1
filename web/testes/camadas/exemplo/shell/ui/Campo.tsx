export const Campo = () => null
