// Styled Radix primitives: tooltip, popover, select, dropdown menu, tabs, check box,
// switch and scroll area. The behaviour is the primitive's own.

import { Check, ChevronDown, ChevronRight, Circle, Minus } from 'lucide-react'
import { Checkbox as CheckboxPrimitivo, DropdownMenu as Menu, Popover as PopoverPrimitivo, ScrollArea as Rolagem, Select as SelectPrimitivo, Switch as SwitchPrimitivo, Tabs as TabsPrimitivo, Tooltip as TooltipPrimitivo } from 'radix-ui'
import type { ComponentProps } from 'react'
import { juntarClasses } from './juntarClasses'

const classesFlutuante =
  'z-50 rounded-md border bg-popover text-popover-foreground shadow-md outline-none data-[state=open]:animate-entrar'

/** How long the pointer rests on something before its tooltip shows. */
export const ESPERA_DICA_MS = 200

// Tooltip: the provider (`ESPERA_DICA_MS`) is set once for the whole application by the root route.
export const TooltipProvider = TooltipPrimitivo.Provider
export const Tooltip = TooltipPrimitivo.Root
export const TooltipTrigger = TooltipPrimitivo.Trigger
export function TooltipContent({ className, sideOffset = 4, ...props }: ComponentProps<typeof TooltipPrimitivo.Content>) {
  return (
    <TooltipPrimitivo.Portal>
      <TooltipPrimitivo.Content sideOffset={sideOffset} className={juntarClasses(classesFlutuante, 'px-3 py-1.5 text-xs', className)} {...props} />
    </TooltipPrimitivo.Portal>
  )
}

export const Popover = PopoverPrimitivo.Root
export const PopoverTrigger = PopoverPrimitivo.Trigger
export const PopoverAnchor = PopoverPrimitivo.Anchor
export function PopoverContent({ className, align = 'start', sideOffset = 4, ...props }: ComponentProps<typeof PopoverPrimitivo.Content>) {
  return (
    <PopoverPrimitivo.Portal>
      <PopoverPrimitivo.Content align={align} sideOffset={sideOffset} className={juntarClasses(classesFlutuante, 'p-3', className)} {...props} />
    </PopoverPrimitivo.Portal>
  )
}

export const Select = SelectPrimitivo.Root
export const SelectValue = SelectPrimitivo.Value
export const SelectGroup = SelectPrimitivo.Group
export function SelectTrigger({ className, children, ...props }: ComponentProps<typeof SelectPrimitivo.Trigger>) {
  return (
    <SelectPrimitivo.Trigger
      // One line in its fixed height: a value wider than the box is cut with an ellipsis.
      className={juntarClasses(
        'flex h-9 w-full min-w-0 items-center justify-between gap-1 whitespace-nowrap rounded-md border border-input bg-field px-3 text-left text-sm focus:outline-none focus:ring-1 focus:ring-ring disabled:opacity-50 [&>span]:min-w-0 [&>span]:truncate',
        className,
      )}
      {...props}
    >
      {children}
      <SelectPrimitivo.Icon asChild>
        <ChevronDown className="size-4 shrink-0 opacity-50" />
      </SelectPrimitivo.Icon>
    </SelectPrimitivo.Trigger>
  )
}
export function SelectContent({ className, children, position = 'popper', ...props }: ComponentProps<typeof SelectPrimitivo.Content>) {
  return (
    <SelectPrimitivo.Portal>
      <SelectPrimitivo.Content position={position} sideOffset={4} className={juntarClasses(classesFlutuante, 'max-h-80 min-w-[8rem] overflow-hidden', className)} {...props}>
        <SelectPrimitivo.Viewport className="p-1">{children}</SelectPrimitivo.Viewport>
      </SelectPrimitivo.Content>
    </SelectPrimitivo.Portal>
  )
}
export function SelectItem({ className, children, ...props }: ComponentProps<typeof SelectPrimitivo.Item>) {
  return (
    <SelectPrimitivo.Item
      className={juntarClasses('relative flex w-full cursor-default select-none items-center rounded-sm py-1.5 pl-2 pr-8 text-sm outline-none focus:bg-accent data-[disabled]:opacity-50', className)}
      {...props}
    >
      <SelectPrimitivo.ItemText>{children}</SelectPrimitivo.ItemText>
      <SelectPrimitivo.ItemIndicator className="absolute right-2">
        <Check className="size-4" />
      </SelectPrimitivo.ItemIndicator>
    </SelectPrimitivo.Item>
  )
}

export const DropdownMenu = Menu.Root
export const DropdownMenuTrigger = Menu.Trigger
export const DropdownMenuGroup = Menu.Group
export const DropdownMenuSub = Menu.Sub
export const DropdownMenuRadioGroup = Menu.RadioGroup
const classesItemMenu = 'relative flex cursor-default select-none items-center gap-2 rounded-sm px-2 py-1.5 text-sm outline-none focus:bg-accent focus:text-accent-foreground data-[disabled]:opacity-50'
export function DropdownMenuContent({ className, sideOffset = 4, ...props }: ComponentProps<typeof Menu.Content>) {
  return (
    <Menu.Portal>
      <Menu.Content sideOffset={sideOffset} className={juntarClasses(classesFlutuante, 'min-w-[8rem] p-1', className)} {...props} />
    </Menu.Portal>
  )
}
export function DropdownMenuItem({ className, ...props }: ComponentProps<typeof Menu.Item>) {
  return <Menu.Item className={juntarClasses(classesItemMenu, className)} {...props} />
}
export function DropdownMenuCheckboxItem({ className, children, ...props }: ComponentProps<typeof Menu.CheckboxItem>) {
  return (
    <Menu.CheckboxItem className={juntarClasses(classesItemMenu, 'pl-8', className)} {...props}>
      <Menu.ItemIndicator className="absolute left-2">
        <Check className="size-4" />
      </Menu.ItemIndicator>
      {children}
    </Menu.CheckboxItem>
  )
}
export function DropdownMenuRadioItem({ className, children, ...props }: ComponentProps<typeof Menu.RadioItem>) {
  return (
    <Menu.RadioItem className={juntarClasses(classesItemMenu, 'pl-8', className)} {...props}>
      <Menu.ItemIndicator className="absolute left-2">
        <Circle className="size-2 fill-current" />
      </Menu.ItemIndicator>
      {children}
    </Menu.RadioItem>
  )
}
export function DropdownMenuSubTrigger({ className, children, ...props }: ComponentProps<typeof Menu.SubTrigger>) {
  return (
    <Menu.SubTrigger className={juntarClasses(classesItemMenu, className)} {...props}>
      {children}
      <ChevronRight className="ml-auto size-4" />
    </Menu.SubTrigger>
  )
}
export function DropdownMenuSubContent({ className, ...props }: ComponentProps<typeof Menu.SubContent>) {
  return (
    <Menu.Portal>
      <Menu.SubContent className={juntarClasses(classesFlutuante, 'min-w-[8rem] p-1', className)} {...props} />
    </Menu.Portal>
  )
}
export function DropdownMenuLabel({ className, ...props }: ComponentProps<typeof Menu.Label>) {
  return <Menu.Label className={juntarClasses('px-2 py-1.5 text-sm font-semibold', className)} {...props} />
}
export function DropdownMenuSeparator({ className, ...props }: ComponentProps<typeof Menu.Separator>) {
  return <Menu.Separator className={juntarClasses('-mx-1 my-1 h-px bg-border', className)} {...props} />
}

export const Tabs = TabsPrimitivo.Root
export function TabsList({ className, ...props }: ComponentProps<typeof TabsPrimitivo.List>) {
  return <TabsPrimitivo.List className={juntarClasses('inline-flex h-9 items-center rounded-lg bg-muted p-1 text-muted-foreground', className)} {...props} />
}
export function TabsTrigger({ className, ...props }: ComponentProps<typeof TabsPrimitivo.Trigger>) {
  return (
    <TabsPrimitivo.Trigger
      className={juntarClasses('inline-flex items-center justify-center rounded-md px-3 py-1 text-sm font-medium data-[state=active]:bg-background data-[state=active]:text-foreground data-[state=active]:shadow', className)}
      {...props}
    />
  )
}
export const TabsContent = TabsPrimitivo.Content

/** Checked, unchecked or indeterminate ("indeterminate" shows a dash). */
export function Checkbox({ className, ...props }: ComponentProps<typeof CheckboxPrimitivo.Root>) {
  return (
    <CheckboxPrimitivo.Root
      className={juntarClasses('peer size-4 shrink-0 rounded-sm border border-primary focus-visible:outline-none focus-visible:ring-1 focus-visible:ring-ring disabled:opacity-50 data-[state=checked]:bg-primary data-[state=checked]:text-primary-foreground data-[state=indeterminate]:bg-primary data-[state=indeterminate]:text-primary-foreground', className)}
      {...props}
    >
      <CheckboxPrimitivo.Indicator className="flex items-center justify-center">
        {props.checked === 'indeterminate' ? <Minus className="size-3" /> : <Check className="size-3" />}
      </CheckboxPrimitivo.Indicator>
    </CheckboxPrimitivo.Root>
  )
}

export function Switch({ className, ...props }: ComponentProps<typeof SwitchPrimitivo.Root>) {
  return (
    <SwitchPrimitivo.Root
      className={juntarClasses('peer inline-flex h-5 w-9 shrink-0 cursor-pointer items-center rounded-full border-2 border-transparent transition-colors disabled:opacity-50 data-[state=checked]:bg-primary data-[state=unchecked]:bg-input', className)}
      {...props}
    >
      <SwitchPrimitivo.Thumb className="pointer-events-none block size-4 rounded-full bg-background shadow transition-transform data-[state=checked]:translate-x-4 data-[state=unchecked]:translate-x-0" />
    </SwitchPrimitivo.Root>
  )
}

export function ScrollArea({ className, children, orientacao = 'vertical', ...props }: ComponentProps<typeof Rolagem.Root> & { orientacao?: 'vertical' | 'horizontal' }) {
  return (
    <Rolagem.Root className={juntarClasses('relative overflow-hidden', className)} {...props}>
      <Rolagem.Viewport className="size-full rounded-[inherit]">{children}</Rolagem.Viewport>
      <Rolagem.Scrollbar orientation={orientacao} className={juntarClasses('flex touch-none select-none p-px', orientacao === 'vertical' ? 'h-full w-1.5' : 'h-1.5 flex-col')}>
        <Rolagem.Thumb className="relative flex-1 rounded-full bg-border" />
      </Rolagem.Scrollbar>
      <Rolagem.Corner />
    </Rolagem.Root>
  )
}
