// The home screen's gift-card tile (F6) opens the statement dialog. The dialog (with its
// statement, period filter and printing) is fetched on its first opening: the program's
// first script carries this registration only, not the dialog.
import { lazy, Suspense } from 'react'
import { definirDialogoDoInicio, type PropsDialogoDoInicio } from '../../shell/quadro/dialogosDoInicio'

const Dialogo = lazy(() => import('./DialogoValePresente').then((m) => ({ default: m.DialogoValePresente })))

function DialogoValePresenteSobDemanda(props: PropsDialogoDoInicio) {
  return (
    <Suspense fallback={null}>
      <Dialogo {...props} />
    </Suspense>
  )
}

definirDialogoDoInicio('valePresente', DialogoValePresenteSobDemanda)
