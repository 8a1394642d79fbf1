// The home screen's gift-card (F6) and cashback (F8) tiles open their statement dialogs. Each
// dialog is fetched on its first opening: the program's first script carries these
// registrations only, not the dialogs.
import { lazy, Suspense, type ComponentType } from 'react'
import { definirDialogoDoInicio, type PropsDialogoDoInicio } from '../../shell/quadro'

function sobDemanda(carregar: () => Promise<ComponentType<PropsDialogoDoInicio>>) {
  const Dialogo = lazy(() => carregar().then((c) => ({ default: c })))
  return function DialogoSobDemanda(props: PropsDialogoDoInicio) {
    return (
      <Suspense fallback={null}>
        <Dialogo {...props} />
      </Suspense>
    )
  }
}

definirDialogoDoInicio('valePresente', sobDemanda(() => import('./DialogoValePresente').then((m) => m.DialogoValePresente)))
definirDialogoDoInicio('cashback', sobDemanda(() => import('./DialogoCashback').then((m) => m.DialogoCashback)))
