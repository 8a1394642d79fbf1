// What the screens take from the frame: the signed-in screen's frame and its exit, the
// brand mark of the sign-in form, the home screen's preload and the registry of the dialogs
// the home screen opens. The home screen and the sale screen load from the route table.
export { AppScreen, useSaidaDaTela } from './AppScreen'
export { MarcaOrbe } from './MarcaOrbe'
export { definirDialogoDoInicio, type PropsDialogoDoInicio } from './dialogosDoInicio'
export { precarregarInicio } from './precargaInicio'
