// Hosts every cash-register dialog of a sale screen for its menu, so the checkout and
// counter screens render one element and pass the menu to their actions.
import { DialogoAbrirCaixa } from './DialogoAbrirCaixa'
import type { MenuDoCaixa } from './useMenuDoCaixa'

export function PainelDoCaixa({ menu }: { menu: MenuDoCaixa }) {
  return <DialogoAbrirCaixa aberto={menu.abrirCaixa.aberto} fechar={menu.abrirCaixa.fechar} aoAbrir={menu.abrirCaixa.aoAbrir} />
}
