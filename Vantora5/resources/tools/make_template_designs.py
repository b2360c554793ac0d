#!/usr/bin/env python3
"""Writes the designs the template herds ship with (check lists, analysis reports, standard charts
and the group rows that place them and the event types) as one SQL file per template:

    python3 Vantora5/resources/tools/make_template_designs.py

The SQL files are kept in the repository beside the templates and read by the template build; this
script is only needed to change them. Run it again after editing the tables below and commit both.
Event type names, argument prompts and reason codes are read from the template's own SQL, so the
conditions on them use the names a herd of that template has.
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, '..', 'herd', 'templates')

# Operators of a condition.
ANY, EQ, NE, LT, GT, LE, GE, NOVAL, HASVAL = 0, 1, 2, 3, 4, 5, 6, 7, 8

# Names of the properties that the program derives from event types, in the interface language
# of each template (the field catalogue builds them the same way).
DERIVED = {
    'en': {'count': '%s Count (Lactation)', 'date': 'Last %s Date', 'arg': 'Last %s %s'},
    'es': {'count': 'Conteo de %s (Lactancia)', 'date': 'Última fecha de %s', 'arg': 'Último %s %s'},
    'pt': {'count': 'Contagem de %s (Lactação)', 'date': 'Última data de %s', 'arg': 'Último %s %s'},
}


# Choice properties whose choices the program shows, and so stores in a condition, in the interface's
# language; the operands of the Spanish and Portuguese templates are those texts.
TRANSLATED_CHOICES = {'In Herd', 'Gender', 'Lactation Status', 'Lactation Status (projected)', 'BST Status',
                      'Repro Status', 'Do Not Breed', 'Eligible for Breeding', 'Culled', 'Last Session SCC Indicator',
                      'Last Session Temp Flag'}


def load_translations():
    table = {}
    folder = os.path.join(HERE, '..', 'translations')
    for name in sorted(os.listdir(folder)):
        if name.startswith('Lookup') and name.endswith('.tsv'):
            for line in open(os.path.join(folder, name), encoding='utf-8'):
                cells = line.rstrip('\n').split('\t')
                if len(cells) >= 5 and cells[0] not in table:
                    table[cells[0]] = {'es': cells[2] or cells[0], 'pt': cells[4] or cells[0]}
    return table


TRANSLATIONS = load_translations()


class Template:
    def __init__(self, key, lang, species):
        self.key, self.lang, self.species = key, lang, species
        text = open(os.path.join(TEMPLATES, key + '.sql'), encoding='utf-8').read()
        self.events = {int(i): n for i, n in re.findall(r"\[EventType\] VALUES \((\d+), '([^']*)'", text)}
        self.args = {}
        for i, t, p in re.findall(r"\[EventTypeArg\] VALUES \((\d+), (\d+), \d+, '([^']*)'", text):
            self.args[int(i)] = (int(t), p)
        self.codes = {int(i): n for i, n in re.findall(r"\[Code\] VALUES \((\d+), \d+, '([^']*)'", text)}
        self.groups = {int(i) for i in re.findall(r"\[Group\] VALUES \((\d+),", text)}
        self.goats = species == 2
        # The Spanish and Portuguese templates keep weights in kilograms and heights in centimetres.
        self.metric = lang != 'en'

    def event(self, type_id):
        return self.events[type_id]

    def derived_count(self, type_id):
        return DERIVED[self.lang]['count'] % self.event(type_id)

    def derived_date(self, type_id):
        return DERIVED[self.lang]['date'] % self.event(type_id)

    def derived_arg(self, arg_id):
        type_id, prompt = self.args[arg_id]
        return DERIVED[self.lang]['arg'] % (self.event(type_id), prompt)


# Conditions: (field, operator, value, show, starts an OR group, sort).
def C(field, op, value='', show=0, orind=0, sort=0):
    return (field, op, value, show, orind, sort)


def S(field, sort=0):
    return C(field, ANY, '', 1, 0, sort)


class Figure(tuple):
    """A shown column of the figure the list's name names: the column the list exists to show."""


def FIG(field, sort=0):
    return Figure(S(field, sort))


IN_HERD = C('In Herd', EQ, 'Yes')
FEMALE = C('Gender', EQ, 'F')
BARN = S('Barn Name', 1)


def cows(*more):
    return [IN_HERD, FEMALE, C('Lactation', GE, '1'), BARN] + list(more)


def heifers(*more):
    return [IN_HERD, FEMALE, C('Lactation', EQ, '0'), BARN] + list(more)


def lact(*more):
    return [IN_HERD, FEMALE, C('Lactation Status', EQ, 'Fresh'), BARN] + list(more)


def pick(t, cow_value, goat_value):
    return goat_value if t.goats else cow_value


def wt(t, pounds):
    """A weight limit in the herd's unit, as a condition's operand."""
    return ('%.1f' % (pounds * 0.4536)).rstrip('0').rstrip('.') if t.metric else str(pounds)


# The check lists, in the order of the English cow template (identifiers 1000001 on): English,
# Spanish and Portuguese names, check-list group, conditions (a function of the template), and
# extra columns a template may show when its count of conditions asks for them.
LISTS = [
    ('All Animals', 'Todos los Animales', 'Todos os Animais', 98,
     lambda t: [IN_HERD, BARN, S('Gender'), S('Age')]),
    ('All Bull Sires', 'Todos los Toros', 'Todos os Touros', 98,
     lambda t: [IN_HERD, C('Gender', EQ, 'M'), BARN, S('Breed'), S('Age')]),
    ('All Cows', 'Todas las Vacas', 'Todas as Vacas', 98,
     lambda t: cows(S('Lactation'), S('Lactation Status'))),
    ('All Cows in Their 1st Lactation', 'Vacas en su 1ra Lactancia', 'Vacas na 1ª Lactação', 98,
     lambda t: [IN_HERD, FEMALE, C('Lactation', EQ, '1'), BARN, S('DIM')]),
    ('All Cows in Their 2nd Lactation', 'Vacas en su 2da Lactancia', 'Vacas na 2ª Lactação', 98,
     lambda t: [IN_HERD, FEMALE, C('Lactation', EQ, '2'), BARN, S('DIM')]),
    ('All Cows in Their Later Lactations', 'Vacas en 3ra Lactancia o Más', 'Vacas na 3ª Lactação ou Mais', 98,
     lambda t: [IN_HERD, FEMALE, C('Lactation', GE, '3'), BARN, S('Lactation'), S('DIM')]),
    ('All Heifers Not Yet Milking', 'Novillas que Aún no Producen', 'Novilhas que Ainda Não Produzem', 98,
     lambda t: heifers(S('Age'), S('Repro Status'))),
    ('All Production Animals', 'Todos los Animales en Producción', 'Todos os Animais em Produção', 98,
     lambda t: cows(S('Lactation Status'), S('DIM'))),
    ('Animal Computer Numbers', 'Números de Computadora', 'Números de Computador', 98,
     lambda t: [IN_HERD, S('Computer Number', 1), S('Barn Name'), S('USAIN'), S('Tag')]),
    ('Culled Animals', 'Animales Descartados', 'Animais Descartados', 102,
     lambda t: [C('Culled', EQ, 'Yes'), BARN, S('Date Left Herd'), S('Reason Left Herd'), S('Cull Notes')]),
    ('Actual/Projected Milk Weight at 150 DIM', 'Leche Real/Proyectada a 150 DEL', 'Leite Real/Projetado aos 150 DEL',
     99, lambda t: lact(S('DIM'), S('Milk Wt @ 150 DIM', -1))),
    ('Change From Previous Test', 'Cambio desde el Control Anterior', 'Variação desde o Controle Anterior', 99,
     lambda t: [IN_HERD, C('Last Test Date', HASVAL), BARN, S('Last Milk Wt'), S('Previous Milk Wt'),
                FIG('Milk Change %')]),
    ('Cows Dry More Than 75 Days', 'Vacas Secas Más de 75 Días', 'Vacas Secas Há Mais de 75 Dias', 99,
     lambda t: [IN_HERD, FEMALE, C('Lactation Status', EQ, 'Dry'), C('Days Dry', GT, '75'), BARN, S('Due Date')]),
    ('Cows in Milk', 'Vacas en Ordeño', 'Vacas em Lactação', 99,
     lambda t: lact(S('DIM'), S('Lactation'), S('Last Milk Wt'))),
    ('Cows with Inverted Protein Last Test', 'Vacas con Proteína Invertida', 'Vacas com Proteína Invertida', 99,
     lambda t: lact(C('Last Protein to Fat Ratio', GT, '1'), S('Last Fat %'), S('Last Pro %'))),
    ('Dry Cows', 'Vacas Secas', 'Vacas Secas', 99,
     lambda t: [IN_HERD, FEMALE, C('Lactation Status', EQ, 'Dry'), BARN, S('Dry Date'), S('Days Dry'),
                S('Due Date')]),
    ('High Producing Cows Last Test (Actual Milk)', 'Vacas de Alta Producción (Leche Real)',
     'Vacas de Alta Produção (Leite Real)', 99,
     lambda t: lact(C('Last Milk Wt', GE, wt(t, pick(t, 90, 10))), S('Last Milk Wt', -1))),
    ('High Producing Cows Last Test (Mngt Level Milk)', 'Vacas de Alta Producción (Nivel de Manejo)',
     'Vacas de Alta Produção (Nível de Manejo)', 99,
     lambda t: lact(C('Last Mngt Level Milk', GE, wt(t, 90)), S('Last Mngt Level Milk', -1))),
    ('High SCC Cows Last Test', 'Vacas con CCS Alto', 'Vacas com CCS Alta', 99,
     lambda t: lact(C('Last SCC', GE, '400'), S('Last SCC', -1), S('Previous SCC'))),
    ('Low Producing Cows Last Test (Actual Milk)', 'Vacas de Baja Producción (Leche Real)',
     'Vacas de Baixa Produção (Leite Real)', 99,
     lambda t: lact(C('Last Milk Wt', LE, wt(t, pick(t, 40, 4))), C('Last Test Date', HASVAL), S('Last Milk Wt', 1))),
    ('Low Producing Cows Last Test (Mngt Level Milk)', 'Vacas de Baja Producción (Nivel de Manejo)',
     'Vacas de Baixa Produção (Nível de Manejo)', 99,
     lambda t: lact(C('Last Mngt Level Milk', LE, wt(t, 40)), C('Last Test Date', HASVAL), S('Last Mngt Level Milk', 1))),
    ('Milk Production for Last 365 Days', 'Producción de los Últimos 365 Días', 'Produção dos Últimos 365 Dias', 103,
     lambda t: [FEMALE, C('Last 365 Days Milk', GT, '0'), BARN, S('Last 365 Days Milk', -1), S('Last 365 Days Fat'),
                S('Last 365 Days Protein')]),
    ('Milk Production for This Month to Date', 'Producción del Mes a la Fecha', 'Produção do Mês até Hoje', 103,
     lambda t: [FEMALE, C('Month-to-Date Milk', GT, '0'), BARN, S('Month-to-Date Milk', -1), S('Month-to-Date Fat'),
                S('Month-to-Date Protein')]),
    ('Milk Production for this Year to Date', 'Producción del Año a la Fecha', 'Produção do Ano até Hoje', 103,
     lambda t: [FEMALE, C('Year-to-Date Milk', GT, '0'), BARN, S('Year-to-Date Milk', -1), S('Year-to-Date Fat'),
                S('Year-to-Date Protein')]),
    ('Production to 305 Days', 'Producción a 305 Días', 'Produção até 305 Dias', 103,
     lambda t: cows(FIG('305 Milk (Actual)'), S('305 Fat (Actual)'), S('305 Protein (Actual)'),
                    S('305 Milk (Projected)'))),
    ('Cows Due for BST Treatment in Next 7 Days', 'Vacas para BST en los Próximos 7 Días',
     'Vacas para BST nos Próximos 7 Dias', 101,
     lambda t: [IN_HERD, C('BST Status', EQ, 'Treated'), C('Next BST Treatment Date', LE, 'D7'), BARN,
                S('Next BST Treatment Date', 1)]),
    ('Cows NOT on BST and Tested within Last Month', 'Vacas sin BST Controladas el Último Mes',
     'Vacas sem BST Controladas no Último Mês', 101,
     lambda t: lact(C('BST Status', EQ, 'Not Treated'), C('Last Test Date', GE, 'M-1'), FIG('Last Milk Wt'))),
    ('Cows on BST', 'Vacas con BST', 'Vacas com BST', 101,
     lambda t: [IN_HERD, C('BST Status', EQ, 'Treated'), BARN, S('Last BST Treatment Date'),
                S('Next BST Treatment Date')]),
    ('Cows on BST and Tested within Last Month', 'Vacas con BST Controladas el Último Mes',
     'Vacas com BST Controladas no Último Mês', 101,
     lambda t: lact(C('BST Status', EQ, 'Treated'), C('Last Test Date', GE, 'M-1'), FIG('Last Milk Wt'))),
    ('Cows that Should NOT be Treated with BST', 'Vacas que NO Deben Recibir BST', 'Vacas que NÃO Devem Receber BST',
     101, lambda t: [IN_HERD, C('BST Status', EQ, 'No BST'), BARN, S('DIM')]),
    ('Not on BST but at Least 60 Days in Milk and Not Yet Confirmed PG',
     'Sin BST, con 60 DEL o Más y sin Preñez Confirmada', 'Sem BST, com 60 DEL ou Mais e sem Prenhez Confirmada',
     101, lambda t: lact(C('BST Status', EQ, 'Not Treated'), C('DIM', GE, '60'),
                         C('Repro Status', NE, 'Confirmed PG'), S('DIM'))),
    ('Not on BST but at Least 60 Days in Milk, Confirmed PG, and At Least 80 Days from Next Calving',
     'Sin BST, 60 DEL o Más, Preñada y a 80 Días o Más del Parto',
     'Sem BST, 60 DEL ou Mais, Prenhe e a 80 Dias ou Mais do Parto', 101,
     lambda t: lact(C('BST Status', EQ, 'Not Treated'), C('DIM', GE, '60'), C('Repro Status', EQ, 'Confirmed PG'),
                    C('Days to Next Calving', GE, '80'), S('Days to Next Calving'))),
    ('Animals Culled in the Last Month', 'Animales Descartados el Último Mes', 'Animais Descartados no Último Mês',
     102, lambda t: [C('Date Left Herd', GE, 'M-1'), C('Reason Left Herd', NE, t.codes[5]), BARN,
                     S('Date Left Herd'), S('Reason Left Herd')]),
    ('Animals that Died During the Last Month', 'Animales Muertos el Último Mes', 'Animais Mortos no Último Mês', 102,
     lambda t: [C('Date Left Herd', GE, 'M-1'), C('Reason Left Herd', EQ, t.codes[5]), BARN, S('Date Left Herd'),
                S('Cull Notes')]),
    ('1st Lactation Cows Tested within Last Month', 'Vacas de 1ra Lactancia Controladas el Último Mes',
     'Vacas de 1ª Lactação Controladas no Último Mês', 103,
     lambda t: [IN_HERD, C('Lactation', EQ, '1'), C('Last Test Date', GE, 'M-1'), BARN, FIG('Last Milk Wt')]),
    ('2nd Lactation Cows Tested within Last Month', 'Vacas de 2da Lactancia Controladas el Último Mes',
     'Vacas de 2ª Lactação Controladas no Último Mês', 103,
     lambda t: [IN_HERD, C('Lactation', EQ, '2'), C('Last Test Date', GE, 'M-1'), BARN, FIG('Last Milk Wt')]),
    ('All Cows Tested Last Month', 'Vacas Controladas el Último Mes', 'Vacas Controladas no Último Mês', 103,
     lambda t: [IN_HERD, FEMALE, C('Last Test Date', GE, 'M-1'), BARN, S('Last Test DIM'), FIG('Last Milk Wt')]),
    ('Cows Expected to be in Milk', 'Vacas que Estarán en Ordeño', 'Vacas que Estarão em Lactação', 103,
     lambda t: [IN_HERD, FEMALE, C('Lactation Status (projected)', EQ, 'Fresh'), BARN, S('Lactation')]),
    ('Cows Expected to Dry Off This Month', 'Vacas para Secar este Mes', 'Vacas para Secar este Mês', 103,
     lambda t: lact(C('Days to Next Calving', LE, '90'), S('Days to Next Calving', 1))),
    ('Later Lactation Cows Tested within Last Month', 'Vacas de 3ra Lactancia o Más Controladas el Último Mes',
     'Vacas de 3ª Lactação ou Mais Controladas no Último Mês', 103,
     lambda t: [IN_HERD, C('Lactation', GE, '3'), C('Last Test Date', GE, 'M-1'), BARN, FIG('Last Milk Wt')]),
    ('Recent Body Condition Scores', 'Condición Corporal Reciente', 'Escore Corporal Recente', 107,
     lambda t: [IN_HERD, C('Last BCS Date', GE, 'M-1'), BARN, FIG('Last BCS'), S('Previous BCS')]),
    ('Vaccination List', 'Lista de Vacunaciones', 'Lista de Vacinações', 107,
     lambda t: [IN_HERD, BARN, S('Age'), S(t.derived_date(3000008), -1), S(t.derived_arg(72))]),
    ('Current Lactation Profit/Loss for Production Animals', 'Ganancia/Pérdida de la Lactancia Actual',
     'Lucro/Prejuízo da Lactação Atual', 104,
     lambda t: cows(S('Lactation-to-Date Value'), S('Lactation-to-Date Cost'), FIG('Lactation-to-Date Profit/Loss'))),
    ('Year-To-Date Profit/Loss for Production Animals', 'Ganancia/Pérdida del Año a la Fecha',
     'Lucro/Prejuízo do Ano até Hoje', 104,
     lambda t: cows(S('Year-to-Date Value'), S('Year-to-Date Cost'), FIG('Year-to-Date Profit/Loss'))),
    ('Cows Expected to Calf this Month', 'Vacas que Parirán este Mes', 'Vacas que Vão Parir este Mês', 105,
     lambda t: [IN_HERD, FEMALE, C('Days to Next Calving', GE, '0'), C('Days to Next Calving', LE, '30'), BARN,
                S('Due Date', 1)]),
    ('Cows that Became Pregnant in the Previous 21-Day Period', 'Vacas Preñadas en los Últimos 21 Días',
     'Vacas Prenhes nos Últimos 21 Dias', 105,
     lambda t: [IN_HERD, C('Conception Date', GE, 'D-21'), BARN, S('Conception Date')]),
    ('Cows that Calved In the Last Month', 'Vacas Paridas el Último Mes', 'Vacas Paridas no Último Mês', 105,
     lambda t: [IN_HERD, C('Fresh Date', GE, 'M-1'), BARN, S('Fresh Date'), S('Lactation')]),
    ('Cows that were Bred in the Previous 21 Day Period', 'Vacas Servidas en los Últimos 21 Días',
     'Vacas Inseminadas nos Últimos 21 Dias', 105,
     lambda t: [IN_HERD, C('Breeding Date', GE, 'D-21'), BARN, S('Breeding Date'), S('Times Bred')]),
    ('All Heifers', 'Todas las Novillas', 'Todas as Novilhas', 106,
     lambda t: heifers(S('Age'), S('Customer'))),
    ('All Heifers from 6 to 12 Months Old', 'Novillas de 6 a 12 Meses', 'Novilhas de 6 a 12 Meses', 106,
     lambda t: heifers(C('Age', GE, '6'), C('Age', LE, '12'), FIG('Age'))),
    ('All Young Heifers (< 6 mo old)', 'Novillas Jóvenes (< 6 meses)', 'Novilhas Jovens (< 6 meses)', 106,
     lambda t: heifers(C('Age', LT, '6'), FIG('Age'))),
    ('Animals by Customer', 'Animales por Cliente', 'Animais por Cliente', 106,
     lambda t: [IN_HERD, C('Customer', HASVAL), S('Customer', 1), S('Barn Name'), S('Billing Profile')]),
    ('Average Daily Gain for All Heifers', 'Ganancia Diaria de las Novillas', 'Ganho Diário das Novilhas', 106,
     lambda t: heifers(FIG('Avg Daily Gain'), S('ADG Since Weaning'))),
    ('Heifers Acquired from Customers in the Last Month', 'Novillas Recibidas de Clientes el Último Mes',
     'Novilhas Recebidas de Clientes no Último Mês', 106,
     lambda t: [C('Date Entered Herd', GE, 'M-1'), C('Reason Entered Herd', EQ, t.codes[9]), BARN,
                S('Date Entered Herd'), FIG('Customer')]),
    ('Heifers Ready to be Returned to Customer', 'Novillas Listas para Devolver', 'Novilhas Prontas para Devolver',
     106, lambda t: heifers(C('Customer', HASVAL), C('Days to Next Calving', LE, '60'), FIG('Customer'),
                            S('Due Date'))),
    ('Heifers Returned to Customers in the Last Month', 'Novillas Devueltas el Último Mes',
     'Novilhas Devolvidas no Último Mês', 106,
     lambda t: [C('Date Left Herd', GE, 'M-1'), C('Reason Left Herd', EQ, t.codes[10]), BARN, S('Date Left Herd'),
                FIG('Customer')]),
    ('Last Weight, Height and BCS', 'Último Peso, Altura y Condición', 'Último Peso, Altura e Escore', 106,
     lambda t: heifers(FIG('Last Weight'), FIG('Last Height'), FIG('Last BCS'))),
    ('Older Heifers with Poor ADG', 'Novillas Mayores con Baja Ganancia', 'Novilhas Mais Velhas com Baixo Ganho',
     106, lambda t: heifers(C('Age', GT, '15'), C('Avg Daily Gain', LT, wt(t, 1.6)), FIG('Avg Daily Gain'))),
    ('Yearling Heifers with Poor ADG', 'Novillas de un Año con Baja Ganancia', 'Novilhas de um Ano com Baixo Ganho',
     106, lambda t: heifers(C('Age', GE, '10'), C('Age', LE, '15'), C('Avg Daily Gain', LT, wt(t, 1.7)),
                            FIG('Avg Daily Gain'))),
    ('Young Heifers with Poor ADG', 'Novillas Jóvenes con Baja Ganancia', 'Novilhas Jovens com Baixo Ganho', 106,
     lambda t: heifers(C('Age', LT, '10'), C('Avg Daily Gain', LT, wt(t, 1.5)), FIG('Avg Daily Gain'))),
    ('Conductivities for Last Session', 'Conductividad del Último Ordeño', 'Condutividade da Última Ordenha', 108,
     lambda t: [IN_HERD, C('Last Session Date', HASVAL), BARN, S('Last Session Conductivity', -1),
                S('Previous Session Conductivity')]),
    ('Last Milking Session Weights Sorted by Milk Weight', 'Leche del Último Ordeño por Peso',
     'Leite da Última Ordenha por Peso', 108,
     lambda t: [IN_HERD, C('Last Session Date', HASVAL), S('Last Session Milk Wt', -1), S('Barn Name'),
                S('Last Session Date')]),
    ('Peak Temperatures Last Session', 'Temperatura Máxima del Último Ordeño', 'Temperatura Máxima da Última Ordenha',
     108, lambda t: [IN_HERD, C('Last Session Date', HASVAL), BARN, S('Last Session Peak Temperature', -1)]),
    ('SCC Indicators for Last Session', 'Indicadores de CCS del Último Ordeño', 'Indicadores de CCS da Última Ordenha',
     108, lambda t: [IN_HERD, C('Last Session SCC Indicator', NE, 'Normal'), C('Last Session Date', HASVAL), BARN,
                     FIG('Last Session SCC Indicator')]),
    ('Temperature Flag Alarms for Last Session', 'Alarmas de Temperatura del Último Ordeño',
     'Alarmes de Temperatura da Última Ordenha', 108,
     lambda t: [IN_HERD, C('Last Session Temp Flag', EQ, 'Alarm'), BARN, FIG('Last Session Peak Temperature')]),
    ('Age at First Breeding', 'Edad al Primer Servicio', 'Idade na Primeira Inseminação', 109,
     lambda t: [IN_HERD, C('Age at First Breeding', HASVAL), BARN, FIG('Age at First Breeding'), S('Birthday')]),
    ('Age at First Calving', 'Edad al Primer Parto', 'Idade ao Primeiro Parto', 109,
     lambda t: [IN_HERD, C('Age at First Calving', HASVAL), BARN, FIG('Age at First Calving'), S('Birthday')]),
    ('Breedings Per Conception Rate', 'Servicios por Concepción', 'Inseminações por Concepção', 109,
     lambda t: [IN_HERD, C('Avg Breedings/Conception', HASVAL), BARN, FIG('Avg Breedings/Conception'),
                S('Times Bred')]),
    ('Cows Confirmed PG After 1 Service', 'Vacas Preñadas con 1 Servicio', 'Vacas Prenhes com 1 Inseminação', 109,
     lambda t: cows(C('Repro Status', EQ, 'Confirmed PG'), C('Times Bred', EQ, '1'), S('Conception Date'))),
    ('Cows Confirmed PG After 2 Services', 'Vacas Preñadas con 2 Servicios', 'Vacas Prenhes com 2 Inseminações', 109,
     lambda t: cows(C('Repro Status', EQ, 'Confirmed PG'), C('Times Bred', EQ, '2'), S('Conception Date'))),
    ('Cows Confirmed PG After 3 or More Services', 'Vacas Preñadas con 3 o Más Servicios',
     'Vacas Prenhes com 3 ou Mais Inseminações', 109,
     lambda t: cows(C('Repro Status', EQ, 'Confirmed PG'), C('Times Bred', GE, '3'), S('Times Bred'))),
    ('Cows not Bred But with at Least One Heat', 'Vacas sin Servicio con al Menos un Celo',
     'Vacas sem Inseminação com ao Menos um Cio', 109,
     lambda t: lact(C('Times Bred', EQ, '0'), C('Heat Date', HASVAL), S('Heat Date'))),
    ('Cows that Conceived at More than 100 DIM this Lactation', 'Vacas que Concibieron con Más de 100 DEL',
     'Vacas que Conceberam com Mais de 100 DEL', 109,
     lambda t: cows(C('DIM at Last Conception', GT, '100'), FIG('DIM at Last Conception'))),
    ('Heifers Confirmed PG After 1 Service', 'Novillas Preñadas con 1 Servicio', 'Novilhas Prenhes com 1 Inseminação',
     109, lambda t: heifers(C('Repro Status', EQ, 'Confirmed PG'), C('Times Bred', EQ, '1'), S('Conception Date'))),
    ('Heifers Confirmed PG After 2 Services', 'Novillas Preñadas con 2 Servicios',
     'Novilhas Prenhes com 2 Inseminações', 109,
     lambda t: heifers(C('Repro Status', EQ, 'Confirmed PG'), C('Times Bred', EQ, '2'), S('Conception Date'))),
    ('Heifers Confirmed PG After 3 or More Services', 'Novillas Preñadas con 3 o Más Servicios',
     'Novilhas Prenhes com 3 ou Mais Inseminações', 109,
     lambda t: heifers(C('Repro Status', EQ, 'Confirmed PG'), C('Times Bred', GE, '3'), S('Times Bred'))),
    ('Services Per Conception for PG Cows', 'Servicios por Concepción de Vacas Preñadas',
     'Inseminações por Concepção das Vacas Prenhes', 109,
     lambda t: cows(C('Repro Status', EQ, 'Confirmed PG'), S('Times Bred'), FIG('Avg Breedings/Conception'))),
    ('Services Per Conception for PG Heifers', 'Servicios por Concepción de Novillas Preñadas',
     'Inseminações por Concepção das Novilhas Prenhes', 109,
     lambda t: heifers(C('Repro Status', EQ, 'Confirmed PG'), FIG('Times Bred'))),
    ('All Pregnant Cows and Heifers', 'Vacas y Novillas Preñadas', 'Vacas e Novilhas Prenhes', 110,
     lambda t: [IN_HERD, FEMALE, C('Repro Status', EQ, 'Confirmed PG'), BARN, S('Days Pregnant'), S('Due Date')]),
    ('Animals That Were in Heat 18 to 22 Days Ago', 'Animales en Celo Hace 18 a 22 Días',
     'Animais em Cio Há 18 a 22 Dias', 110,
     lambda t: [IN_HERD, C('Heat Date', GE, 'D-22'), C('Heat Date', LE, 'D-18'), BARN, S('Heat Date')]),
    ('Cows Bred But Not Confirmed Pregnant', 'Vacas Servidas sin Preñez Confirmada',
     'Vacas Inseminadas sem Prenhez Confirmada', 110,
     lambda t: cows(C('Repro Status', EQ, 'Bred'), S('Breeding Date'), S('Days Since Last Breeding'))),
    ('Cows Due to Calf in Next 30 Days', 'Vacas por Parir en 30 Días', 'Vacas para Parir em 30 Dias', 110,
     lambda t: [IN_HERD, FEMALE, C('Due Date', GE, 'D0'), C('Due Date', LE, 'D30'), BARN, S('Due Date', 1)]),
    ('Cows Eligible for Breeding', 'Vacas Aptas para Servicio', 'Vacas Aptas para Inseminação', 110,
     lambda t: cows(C('Eligible for Breeding', EQ, 'Yes'), C('Do Not Breed', EQ, 'No'), S('DIM'),
                    S('Num Estrus Cycles Past VWP'))),
    ('Cows Eligible for Embryo Transfer', 'Vacas Aptas para Transferencia de Embriones',
     'Vacas Aptas para Transferência de Embriões', 110,
     lambda t: cows(C('Eligible for Breeding', EQ, 'Yes'), C('Do Not Breed', EQ, 'No'), C('DIM', GE, '60'),
                    S('DIM'))),
    ('Cows Fresh More Than 45 Days and Not Bred', 'Vacas con Más de 45 DEL sin Servicio',
     'Vacas com Mais de 45 DEL sem Inseminação', 110,
     lambda t: lact(C('DIM', GT, '45'), C('Times Bred', EQ, '0'), S('DIM', -1))),
    ('Cows Not to Be Bred', 'Vacas que No se Deben Servir', 'Vacas que Não Devem Ser Inseminadas', 110,
     lambda t: [IN_HERD, FEMALE, C('Do Not Breed', EQ, 'Yes'), BARN, S('Lactation')]),
    ('Cows with Embryos', 'Vacas con Embriones', 'Vacas com Embriões', 110,
     lambda t: [IN_HERD, C('Embryo Transfer Date', HASVAL), BARN, S('Embryo Transfer Date')]),
    ('Cows with Embryos Not Confirmed Pregnant', 'Vacas con Embriones sin Preñez Confirmada',
     'Vacas com Embriões sem Prenhez Confirmada', 110,
     lambda t: [IN_HERD, C('Repro Status', EQ, 'ET Recip'), BARN, S('Days Since Last ET')]),
    ('Heifers Eligible for Breeding', 'Novillas Aptas para Servicio', 'Novilhas Aptas para Inseminação', 110,
     lambda t: heifers(C('Age', GE, pick(t, '13', '7')), C('Do Not Breed', EQ, 'No'), C('Repro Status', EQ, 'None'),
                       S('Age'),
                       C('In Herd', EQ, 'Yes', orind=1), C('Gender', EQ, 'F'), C('Lactation', EQ, '0'),
                       C('Age', GE, pick(t, '13', '7')), C('Do Not Breed', EQ, 'No'), C('Repro Status', EQ, 'Open'))),
    ('Open Cows', 'Vacas Vacías', 'Vacas Vazias', 110,
     lambda t: cows(C('Repro Status', EQ, 'Open'), S('DIM'))),
    ('Overdue Cows', 'Vacas Atrasadas', 'Vacas Atrasadas', 110,
     lambda t: [IN_HERD, FEMALE, C('Due Date', LT, 'D0'), BARN, S('Due Date'), S('Days to Next Calving')]),
    ('Recently Fresh Cows', 'Vacas Recién Paridas', 'Vacas Recém-Paridas', 110,
     lambda t: lact(C('Fresh Date', GE, 'D-21'), S('Fresh Date', -1))),
    ('Recently Treated Cows', 'Vacas Tratadas Recientemente', 'Vacas Tratadas Recentemente', 110,
     lambda t: [IN_HERD, C(t.derived_date(3000011), GE, 'D-14'), BARN, S(t.derived_date(3000011), -1)]
     + ([S(t.derived_arg(73))] if 73 in t.args and t.args[73][0] == 3000011 else [])),
    ('Animals to Preg Check', 'Animales para Diagnóstico de Preñez', 'Animais para Diagnóstico de Prenhez', 111,
     lambda t: [IN_HERD, C('Repro Status', EQ, 'Bred'), C('Days Since Last Breeding', GE, pick(t, '35', '30')), BARN,
                S('Days Since Last Breeding', -1)]),
    ('Cows and Heifers to Check for Heat', 'Vacas y Novillas para Observar Celo', 'Vacas e Novilhas para Observar Cio',
     111, lambda t: [IN_HERD, C('Repro Status', EQ, 'Bred'), C('Days Since Last Breeding', GE, '18'),
                     C('Days Since Last Breeding', LE, '24'), BARN, S('Breeding Date')]),
    ('Cows to Dry Off', 'Vacas para Secar', 'Vacas para Secar', 111,
     lambda t: lact(C('Days to Next Calving', LE, '60'), S('Due Date', 1))),
    ('Cows with Embryos to Preg Check', 'Vacas con Embriones para Diagnóstico', 'Vacas com Embriões para Diagnóstico',
     111, lambda t: [IN_HERD, C('Repro Status', EQ, 'ET Recip'), C('Days Since Last ET', GE, '35'), BARN,
                     S('Embryo Transfer Date')]),
    ('Fresh Cows Needing Post-Partum Check', 'Vacas Frescas para Chequeo Post Parto',
     'Vacas Recém-Paridas para Check Pós Parto', 111,
     lambda t: lact(C('DIM', GE, '10'), C(t.derived_count(3000057), EQ, '0'), S('Fresh Date'))),
]
assert len(LISTS) == 98

# Columns every template keeps whatever its count of conditions: those of the daily status lists.
KEEP_COLUMNS = {(14, 'DIM'), (14, 'Lactation'), (14, 'Last Milk Wt'), (16, 'Dry Date'), (16, 'Days Dry'),
                (16, 'Due Date'), (83, 'DIM'), (83, 'Num Estrus Cycles Past VWP'), (15, 'Last Fat %'),
                (15, 'Last Pro %')}

# A herd shows its animals by barn name or by number and a list's condition on either is read as the
# one the herd shows, so a list never holds both.
ONE_COLUMN = {'Barn Name': 'Number', 'Number': 'Barn Name'}


def one_sort(conditions):
    """A list sorts by one column: a ranking list by the column it ranks, any other by barn name."""
    ranked = any(c[5] and c[0] != 'Barn Name' for c in conditions)
    return [C(c[0], c[1], c[2], c[3], c[4], 0) if ranked and c[0] == 'Barn Name' else c for c in conditions]

# Columns a template adds, in this order, to the lists that do not show them yet, when its count
# of conditions asks for more.
EXTRA_COLUMNS = ['Number', 'Group', 'Age', 'Lactation', 'Breed']


def goat_name(text, lang):
    if lang == 'en':
        pairs = [('Bull Sires', 'Bucks'), ('Heifers', 'Doelings'), ('Cows', 'Does'), ('Calved', 'Kidded'),
                 ('Calf', 'Kid'), ('Calving', 'Kidding'), ('Calvings', 'Kiddings')]
    else:
        pairs = [('Toros', 'Machos'), ('Novillas', 'Cabrillas'), ('novillas', 'cabrillas'), ('Vacas', 'Cabras'),
                 ('vacas', 'cabras'), ('Preñadas', 'Preñadas')]
    for a, b in pairs:
        text = re.sub(r'\b%s\b' % re.escape(a), b, text)
    return text


# Which lists each template ships (numbers of the English cow template's lists).
ALL = list(range(1, 99))
LIST_SETS = {
    'cows_en': ALL,
    'cows_es': [n for n in ALL if n not in (9, 12, 15, 18, 21, 30, 31, 32, 43, 44, 61, 62, 63, 64, 65, 66, 67, 73,
                                            74, 84)],
    'cows_pt': [n for n in ALL if n not in (9, 12, 18, 21, 30, 31, 32, 61, 62, 63, 64, 65, 66, 67, 73, 84)],
    'goats_en': [1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 16, 17, 19, 20, 22, 23, 24, 25, 33, 34, 37, 39, 41, 42, 44, 45, 46,
                 47, 48, 49, 57, 68, 69, 70, 71, 79, 38, 81, 82, 83, 86, 90, 91, 92, 94],
    'goats_es': [1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 16, 17, 19, 20, 22, 23, 24, 33, 34, 37, 39, 41, 42, 44, 45, 47,
                 48, 49, 57, 68, 69, 79, 38, 81, 82, 83, 86, 90, 91, 94],
}

# Analysis reports of the English cow template (identifiers 6000001 on). Items: (item type, list
# number or None, event type or None, property, formula, label). Scatter graphs name their list and
# the two properties instead.
TEXT, BAR, LINE, SCATTER = 1, 2, 3, 4
LAST_MONTH, LAST_12, LAST_5Y, CUSTOM, NEXT_12 = 0, 1, 2, 3, 4
WEEKS, MONTHS, QUARTERS, YEARS, CYCLES = 0, 1, 2, 3, 4


def N(lst, label):
    return (0, lst, None, '', '', label)


def EV(lst, event, label):
    return (1, lst, event, '', '', label)


def TOT(lst, prop, label):
    return (2, lst, None, prop, '', label)


def AVG(lst, prop, label):
    return (3, lst, None, prop, '', label)


def F(formula, label):
    return (7, None, None, '', formula, label)


def report(en, es, pt, group, style=BAR, org=MONTHS, rng=LAST_12, items=(), scatter=None, by=2):
    return dict(en=en, es=es, pt=pt, group=group, style=style, org=org, range=rng, items=list(items),
                scatter=scatter, by=by)


MASTITIS = 'mastitis'  # the event type of mastitis cases differs between templates

REPORTS = [
    report('Animals Acquired vs Animals Returned to Customers', 'Animales Recibidos vs Devueltos a Clientes',
           'Animais Recebidos vs Devolvidos a Clientes', 113,
           items=[N(54, 'Acquired'), N(56, 'Returned')]),
    report('Average Breedings Per Conception', 'Promedio de Servicios por Concepción',
           'Média de Inseminações por Concepção', 119, style=LINE,
           items=[AVG(77, 'Avg Breedings/Conception', 'Cows'), AVG(78, 'Avg Breedings/Conception', 'Heifers')]),
    report('Average Daily Gain Last 12 Months', 'Ganancia Diaria de los Últimos 12 Meses',
           'Ganho Diário dos Últimos 12 Meses', 113, style=LINE, items=[AVG(53, 'Avg Daily Gain', 'Avg ADG')]),
    report('Average Days Open for Cows', 'Promedio de Días Abiertos', 'Média de Dias em Aberto', 119, style=LINE,
           items=[AVG(3, 'DIM at Last Conception', 'Avg Days Open'), N(90, 'Open Cows')]),
    report('Average DIM', 'Promedio de DEL', 'Média de DEL', 116, style=LINE,
           items=[AVG(14, 'DIM', 'Avg DIM'), N(14, 'Cows in Milk')]),
    report('Average Lactation', 'Lactancia Promedio', 'Lactação Média', 116, style=LINE,
           items=[AVG(3, 'Lactation', 'Avg Lactation')]),
    report('Body Condition Summary for Last 12 Months', 'Resumen de Condición Corporal de 12 Meses',
           'Resumo do Escore Corporal de 12 Meses', 112, style=LINE, items=[AVG(41, 'Last BCS', 'Avg BCS')]),
    report('Breedings Vs Pregnancies', 'Servicios vs Preñeces', 'Inseminações vs Prenhezes', 119,
           items=[EV(1, 3000002, 'Breedings'), EV(1, 3000004, 'Pregnancies')]),
    report('Bulk Tank SCC Contributions', 'Aporte al CCS del Tanque', 'Contribuição à CCS do Tanque', 120,
           items=[AVG(37, 'Last SCC', 'Avg SCC'), N(19, 'High SCC Cows')]),
    report('Calving Report', 'Informe de Partos', 'Relatório de Partos', 119,
           items=[EV(1, 3000006, 'Calvings'), EV(1, 3000012, 'Abortions (New Lact)')]),
    report('Comparison of Cows on BST with Cows not on BST', 'Comparación de Vacas con y sin BST',
           'Comparação de Vacas com e sem BST', 114, style=LINE,
           items=[AVG(29, 'Last Milk Wt', 'On BST'), AVG(27, 'Last Milk Wt', 'Not on BST')]),
    report('Conception Rate Over Last 12 Months', 'Tasa de Concepción de 12 Meses', 'Taxa de Concepção de 12 Meses',
           119, style=LINE, items=[EV(1, 3000002, '^Breedings'), EV(1, 3000004, '^Pregnancies'),
                                   F('[^Pregnancies]/[^Breedings]*100', 'Conception Rate %')]),
    report('Conception Rate Summary for Confirmed Pregnant Cows and Heifers', 'Resumen de Concepción de Preñadas',
           'Resumo de Concepção das Prenhes', 119, style=TEXT, rng=LAST_MONTH,
           items=[N(69, '1 Service'), N(70, '2 Services'), N(71, '3+ Services')]),
    report('Conductivity vs Milk Wt', 'Conductividad vs Leche', 'Condutividade vs Leite', 115, style=SCATTER,
           scatter=(61, 'Last Session Conductivity', 'Last Session Milk Wt')),
    report('Cows on BST for Last 12 Months', 'Vacas con BST en 12 Meses', 'Vacas com BST em 12 Meses', 114,
           items=[N(28, 'Cows on BST'), EV(1, 3000016, 'BST Injections')]),
    report('Culling Report', 'Informe de Descartes', 'Relatório de Descartes', 112,
           items=[N(33, 'Culled'), N(34, 'Died')]),
    report('DIM at First Breeding Analysis', 'Análisis de DEL al Primer Servicio',
           'Análise de DEL na Primeira Inseminação', 119, style=SCATTER,
           scatter=(3, 'DIM at First Breeding', 'Times Bred')),
    report('Eligible for Breeding Vs Actual Breedings', 'Aptas para Servicio vs Servicios',
           'Aptas para Inseminação vs Inseminações', 119, items=[N(83, 'Eligible'), EV(1, 3000002, 'Bred')]),
    report('Expected Number of Cows in Milk', 'Vacas en Ordeño Esperadas', 'Vacas em Lactação Esperadas', 118,
           style=LINE, rng=NEXT_12, items=[N(38, 'Cows in Milk'), N(3, 'All Cows')]),
    report('Fat Analysis by DIM', 'Análisis de Grasa por DEL', 'Análise de Gordura por DEL', 120, style=SCATTER,
           scatter=(37, 'Last Test DIM', 'Last Fat %')),
    report('Heat Detection Rate Over Last 12 Months', 'Tasa de Detección de Celos de 12 Meses',
           'Taxa de Detecção de Cio de 12 Meses', 119, style=LINE, org=CYCLES,
           items=[N(83, '^Eligible'), EV(1, 3000002, '^Bred'), F('[^Bred]/[^Eligible]*100', 'Heat Detection %')]),
    report('Lactation Management Summary', 'Resumen de Manejo de Lactancia', 'Resumo de Manejo da Lactação', 116,
           style=TEXT, rng=LAST_MONTH, items=[N(14, 'In Milk'), N(16, 'Dry'), AVG(14, 'DIM', 'Avg DIM')]),
    report('Milk Production Report by Month (Full)', 'Producción por Mes (Completo)', 'Produção por Mês (Completo)',
           116, style=TEXT, items=[TOT(23, 'Month-to-Date Milk', 'Milk'), TOT(23, 'Month-to-Date Fat', 'Fat'),
                                   TOT(23, 'Month-to-Date Protein', 'Protein')]),
    report('Milk Wt Analysis by DIM', 'Análisis de Leche por DEL', 'Análise de Leite por DEL', 120, style=SCATTER,
           scatter=(37, 'Last Test DIM', 'Last Milk Wt')),
    report('Monthly Profit/Loss for Production Animals', 'Ganancia/Pérdida Mensual', 'Lucro/Prejuízo Mensal', 117,
           items=[TOT(8, 'Month-to-Date Value', 'Income'), TOT(8, 'Month-to-Date Cost', 'Cost'),
                  TOT(8, 'Month-to-Date Profit/Loss', 'Profit/Loss')]),
    report('Mortality Report', 'Informe de Mortalidad', 'Relatório de Mortalidade', 112,
           items=[N(34, 'Died'), N(1, '^Herd'), F('[Died]/[^Herd]*100', 'Mortality %')]),
    report('New Mastitis Cases', 'Casos Nuevos de Mastitis', 'Casos Novos de Mastite', 112,
           items=[EV(1, MASTITIS, 'Mastitis Cases'), EV(1, 3000054, 'Milk Cultures')]),
    report('Parlor Report for Last Month', 'Informe de Sala del Último Mes', 'Relatório de Ordenha do Último Mês',
           115, style=TEXT, org=WEEKS, rng=LAST_MONTH,
           items=[AVG(62, 'Last Session Milk Wt', 'Avg Milk Wt'), N(65, 'Temp Alarms')]),
    report('Peak Temperature vs Milk Weight', 'Temperatura Máxima vs Leche', 'Temperatura Máxima vs Leite', 115,
           style=SCATTER, scatter=(63, 'Last Session Peak Temperature', 'Last Session Milk Wt')),
    report('Pregnancy Rate Over Last 12 Months', 'Tasa de Preñez de 12 Meses', 'Taxa de Prenhez de 12 Meses', 119,
           style=LINE, org=CYCLES,
           items=[N(83, '^Eligible'), N(46, '^Pregnant'), F('[^Pregnant]/[^Eligible]*100', 'Pregnancy Rate %')]),
    report('Production Report by Month (milk only)', 'Producción por Mes (solo leche)', 'Produção por Mês (só leite)',
           116, items=[TOT(23, 'Month-to-Date Milk', 'Total Milk'), AVG(23, 'Month-to-Date Milk', 'Avg Milk/Cow')]),
    report('Production Trends', 'Tendencias de Producción', 'Tendências de Produção', 116, style=LINE,
           items=[AVG(37, 'Last Milk Wt', 'Avg Milk'), AVG(37, 'Last Fat %', 'Avg Fat %'),
                  AVG(37, 'Last Pro %', 'Avg Pro %')]),
    report('Projected Calvings vs Projected Dry-Offs', 'Partos vs Secados Proyectados',
           'Partos vs Secagens Projetados', 118, rng=NEXT_12, items=[N(45, 'Calvings'), N(39, 'Dry-Offs')]),
    report('Projected Milk Production', 'Producción de Leche Proyectada', 'Produção de Leite Projetada', 118,
           style=LINE, rng=NEXT_12, items=[N(38, '^Cows'), AVG(14, 'Last Milk Wt', 'Avg Milk/Cow'),
                                           F('[^Cows]*[Avg Milk/Cow]*30', 'Projected Milk')]),
    report('Protein Inversion Report', 'Informe de Proteína Invertida', 'Relatório de Proteína Invertida', 120,
           items=[N(15, 'Inverted'), N(37, '^Tested'), F('[Inverted]/[^Tested]*100', 'Inverted %')]),
    report('Repro Management Summary', 'Resumen de Manejo Reproductivo', 'Resumo de Manejo Reprodutivo', 119,
           style=TEXT, rng=LAST_MONTH, items=[N(90, 'Open'), N(81, 'Bred'), N(79, 'Pregnant')]),
    report('SCC Analysis by DIM', 'Análisis de CCS por DEL', 'Análise de CCS por DEL', 120, style=SCATTER,
           scatter=(37, 'Last Test DIM', 'Last SCC')),
    report("This Month's Test Results Summary", 'Resumen del Control del Mes', 'Resumo do Controle do Mês', 120,
           style=TEXT, rng=LAST_MONTH,
           items=[N(37, 'Cows Tested'), AVG(37, 'Last Milk Wt', 'Avg Milk'), AVG(37, 'Last SCC', 'Avg SCC')]),
    report('Weight Analysis by Age', 'Análisis de Peso por Edad', 'Análise de Peso por Idade', 113, style=SCATTER,
           scatter=(49, 'Age', 'Last Weight'), by=0),
    report('Weight Vs Height Analysis', 'Análisis de Peso vs Altura', 'Análise de Peso vs Altura', 113,
           style=SCATTER, scatter=(49, 'Last Height', 'Last Weight'), by=0),
    report('Year-To-Date Profit/Loss', 'Ganancia/Pérdida del Año', 'Lucro/Prejuízo do Ano', 117,
           items=[TOT(44, 'Year-to-Date Value', 'Income'), TOT(44, 'Year-to-Date Cost', 'Cost'),
                  TOT(44, 'Year-to-Date Profit/Loss', 'Profit/Loss')]),
]
assert len(REPORTS) == 41

# Reports each template ships, and items a template leaves out (report number, label).
REPORT_SETS = {
    'cows_en': (list(range(1, 42)), []),
    'cows_es': ([n for n in range(1, 42) if n not in (14, 25, 28, 29, 35, 41)],
                [(10, 'Abortions (New Lact)'), (4, 'Open Cows')]),
    'cows_pt': ([n for n in range(1, 42) if n not in (14, 28, 29)], [(27, 'Milk Cultures')]),
    'goats_en': ([5, 6, 8, 10, 12, 16, 18, 19, 20, 24, 26, 31, 33, 41], []),
    'goats_es': ([5, 6, 8, 10, 12, 16, 18, 19, 20, 24, 26, 31, 33, 41], []),
}

# Report groups of the goat templates, which have fewer.
GOAT_REPORT_GROUP = {116: 120, 113: 114, 115: 114}

# Item labels and report words in the templates' languages.
LABELS = {
    'Acquired': ('Recibidas', 'Recebidas'), 'Returned': ('Devueltas', 'Devolvidas'),
    'Cows': ('Vacas', 'Vacas'), 'Heifers': ('Novillas', 'Novilhas'), 'Avg ADG': ('Ganancia Prom.', 'Ganho Médio'),
    'Avg Days Open': ('Días Abiertos Prom.', 'Dias em Aberto Médios'), 'Open Cows': ('Vacas Vacías', 'Vacas Vazias'),
    'Avg DIM': ('DEL Prom.', 'DEL Médio'), 'Cows in Milk': ('Vacas en Ordeño', 'Vacas em Lactação'),
    'Avg Lactation': ('Lactancia Prom.', 'Lactação Média'), 'Avg BCS': ('Condición Prom.', 'Escore Médio'),
    'Breedings': ('Servicios', 'Inseminações'), 'Pregnancies': ('Preñeces', 'Prenhezes'),
    'Avg SCC': ('CCS Prom.', 'CCS Média'), 'High SCC Cows': ('Vacas con CCS Alto', 'Vacas com CCS Alta'),
    'Calvings': ('Partos', 'Partos'), 'Abortions (New Lact)': ('Abortos (Nueva Lact)', 'Abortos (Em Lact)'),
    'On BST': ('Con BST', 'Com BST'), 'Not on BST': ('Sin BST', 'Sem BST'),
    '^Breedings': ('^Servicios', '^Inseminações'), '^Pregnancies': ('^Preñeces', '^Prenhezes'),
    'Conception Rate %': ('Tasa de Concepción %', 'Taxa de Concepção %'),
    '1 Service': ('1 Servicio', '1 Inseminação'), '2 Services': ('2 Servicios', '2 Inseminações'),
    '3+ Services': ('3+ Servicios', '3+ Inseminações'), 'Cows on BST': ('Vacas con BST', 'Vacas com BST'),
    'BST Injections': ('Inyecciones de BST', 'Aplicações de BST'), 'Culled': ('Descartados', 'Descartados'),
    'Died': ('Muertos', 'Mortos'), 'Eligible': ('Aptas', 'Aptas'), 'Bred': ('Servidas', 'Inseminadas'),
    'All Cows': ('Todas las Vacas', 'Todas as Vacas'), '^Eligible': ('^Aptas', '^Aptas'),
    '^Bred': ('^Servidas', '^Inseminadas'), 'Heat Detection %': ('Detección de Celos %', 'Detecção de Cio %'),
    'In Milk': ('En Ordeño', 'Em Lactação'), 'Dry': ('Secas', 'Secas'), 'Milk': ('Leche', 'Leite'),
    'Fat': ('Grasa', 'Gordura'), 'Protein': ('Proteína', 'Proteína'), 'Income': ('Ingresos', 'Receita'),
    'Cost': ('Costos', 'Custos'), 'Profit/Loss': ('Ganancia/Pérdida', 'Lucro/Prejuízo'),
    '^Herd': ('^Hato', '^Rebanho'), 'Mortality %': ('Mortalidad %', 'Mortalidade %'),
    'Mastitis Cases': ('Casos de Mastitis', 'Casos de Mastite'), 'Milk Cultures': ('Cultivos', 'Culturas'),
    'Avg Milk Wt': ('Leche Prom.', 'Leite Médio'), 'Temp Alarms': ('Alarmas de Temp.', 'Alarmes de Temp.'),
    '^Pregnant': ('^Preñadas', '^Prenhes'), 'Pregnancy Rate %': ('Tasa de Preñez %', 'Taxa de Prenhez %'),
    'Total Milk': ('Leche Total', 'Leite Total'), 'Avg Milk/Cow': ('Leche por Vaca', 'Leite por Vaca'),
    'Avg Milk': ('Leche Prom.', 'Leite Médio'), 'Avg Fat %': ('Grasa Prom. %', 'Gordura Média %'),
    'Avg Pro %': ('Proteína Prom. %', 'Proteína Média %'), 'Dry-Offs': ('Secados', 'Secagens'),
    '^Cows': ('^Vacas', '^Vacas'), 'Projected Milk': ('Leche Proyectada', 'Leite Projetado'),
    'Inverted': ('Invertidas', 'Invertidas'), '^Tested': ('^Controladas', '^Controladas'),
    'Inverted %': ('Invertidas %', 'Invertidas %'), 'Open': ('Vacías', 'Vazias'),
    'Pregnant': ('Preñadas', 'Prenhes'), 'Cows Tested': ('Vacas Controladas', 'Vacas Controladas'),
}


def label_in(t, label):
    if t.lang == 'en':
        text = label
    else:
        text = LABELS[label][0 if t.lang == 'es' else 1]
    return goat_name(text, t.lang) if t.goats else text


def translate_formula(t, formula):
    return re.sub(r'\[([^\]]+)\]', lambda m: '[' + label_in(t, m.group(1)) + ']', formula)


# Standard charts of the cow templates: daily milk by days in milk for four regions and three
# lactation groups, and heifer growth by month of age.
REGIONS = [('Mid-South', 0.88), ('Midwest', 0.98), ('Northeast', 1.0), ('South', 0.84)]
# Wood's lactation curve y = a * t^b * exp(-c t) in pounds a day, one set per lactation group.
LACTATIONS = [('1st Lactation', 1, (38.0, 0.18, 0.0022)), ('2nd Lactation', 2, (50.0, 0.19, 0.0034)),
              ('3rd+ Lactation', 3, (53.0, 0.20, 0.0038))]
CURVE_DIM = [10, 60, 180, 305]
BANDS = [('Top 25%', 1.18, 0x0000C000), ('Average', 1.0, 0x00C00000), ('Bottom 25%', 0.82, 0x000000C0)]
AGES = [0, 3, 6, 9, 12, 15, 18, 24]
# Holstein heifer targets: about 90 lbs at birth and 1.75 lbs a day to 24 months; withers height
# from 31 inches at birth to 54 inches at calving.
WEIGHT = [90, 250, 410, 570, 730, 890, 1040, 1320]
HEIGHT = [31.0, 35.5, 39.5, 43.0, 46.0, 48.5, 50.5, 53.5]
GROWTH_BANDS = [('Upper Range', 1.10, 0x0000C000), ('Target', 1.0, 0x00C00000), ('Lower Range', 0.90, 0x000000C0)]

CHART_WORDS = {
    'es': {'Avg Daily Production': 'Producción Diaria Prom.', 'Mid-South': 'Centro-Sur', 'Midwest': 'Medio Oeste',
           'Northeast': 'Noreste', 'South': 'Sur', '1st Lactation': '1ra Lactancia', '2nd Lactation': '2da Lactancia',
           '3rd+ Lactation': '3ra+ Lactancia',
           'Weight by Month of Age (U.S. Holsteins)': 'Peso por Mes de Edad (Holstein EE.UU.)',
           'Withers Height by Month of Age (U.S. Holsteins)': 'Altura a la Cruz por Mes de Edad (Holstein EE.UU.)',
           'Top 25%': '25% Superior', 'Average': 'Promedio', 'Bottom 25%': '25% Inferior',
           'Upper Range': 'Rango Superior', 'Target': 'Meta', 'Lower Range': 'Rango Inferior',
           'DIM': 'DEL', 'Milk (Lbs)': 'Leche (kg)', 'Age (Months)': 'Edad (Meses)', 'Weight (Lbs)': 'Peso (kg)',
           'Height (Inches)': 'Altura (cm)'},
    'pt': {'Avg Daily Production': 'Produção Diária Média', 'Mid-South': 'Centro-Sul', 'Midwest': 'Meio-Oeste',
           'Northeast': 'Nordeste', 'South': 'Sul', '1st Lactation': '1ª Lactação', '2nd Lactation': '2ª Lactação',
           '3rd+ Lactation': '3ª+ Lactação',
           'Weight by Month of Age (U.S. Holsteins)': 'Peso por Mês de Idade (Holandesas EUA)',
           'Withers Height by Month of Age (U.S. Holsteins)': 'Altura na Cernelha por Mês de Idade (Holandesas EUA)',
           'Top 25%': '25% Superior', 'Average': 'Média', 'Bottom 25%': '25% Inferior',
           'Upper Range': 'Faixa Superior', 'Target': 'Meta', 'Lower Range': 'Faixa Inferior',
           'DIM': 'DEL', 'Milk (Lbs)': 'Leite (kg)', 'Age (Months)': 'Idade (Meses)', 'Weight (Lbs)': 'Peso (kg)',
           'Height (Inches)': 'Altura (cm)'},
}


def word(t, text):
    return text if t.lang == 'en' else CHART_WORDS[t.lang][text]


def wood(params, dim):
    a, b, c = params
    return a * dim ** b * math.exp(-c * dim)


def charts(t, list_ids):
    """(chart row values, lines) of the cow templates' fourteen charts."""
    out = []
    unit = 0.4536 if t.metric else 1.0
    for region, factor in REGIONS:
        for lact_name, lact_list, params in LACTATIONS:
            name = '%s / %s / %s' % (word(t, 'Avg Daily Production'), word(t, region), word(t, lact_name))
            lines = []
            for band, band_factor, colour in BANDS:
                points = [(d, round(wood(params, d) * factor * band_factor * unit, 1)) for d in CURVE_DIM]
                lines.append((word(t, band), colour, points))
            list_id = list_ids[{1: 4, 2: 5, 3: 6}[lact_list]]
            out.append((name, 'DIM', word(t, 'DIM'), 0, 400, 'Last Milk Wt', word(t, 'Milk (Lbs)'), 0,
                        70 if t.metric else 150, list_id,
                        lines))
    for name, prop, label, values, top, metric_factor in [
            ('Weight by Month of Age (U.S. Holsteins)', 'Last Weight', 'Weight (Lbs)', WEIGHT, 1600, 0.4536),
            ('Withers Height by Month of Age (U.S. Holsteins)', 'Last Height', 'Height (Inches)', HEIGHT, 60, 2.54)]:
        factor = metric_factor if t.metric else 1.0
        top = round(top * factor)
        lines = []
        for band, band_factor, colour in GROWTH_BANDS:
            lines.append((word(t, band), colour,
                          [(a, round(v * band_factor * factor, 1)) for a, v in zip(AGES, values)]))
        out.append((word(t, name), 'Age', word(t, 'Age (Months)'), 0, 26, prop, word(t, label), 0, top,
                    list_ids[49], lines))
    return out


# Event types by event-type group: reproductive, medical, BST, the others miscellaneous.
REPRO_TYPES = {3000001, 3000002, 3000003, 3000004, 3000005, 3000006, 3000007, 3000012, 3000018, 3000053}
BST_TYPES = {3000016, 3000017}
MISC_TYPES = {3000052, 3000057}

# Lists that a template also shows in a second group when its count of group rows asks for them:
# the daily status lists are also task lists and the reverse.
SECOND_GROUP = [(14, 110), (16, 110), (83, 111), (89, 111), (90, 111), (91, 111), (92, 111), (81, 111),
                (82, 111), (79, 111), (96, 110), (94, 110), (42, 111), (93, 111), (86, 111), (3, 110),
                (7, 110), (49, 110), (13, 111), (45, 111), (98, 110), (97, 110)]

TARGETS = {
    # lists, conditions, reports, items, charts, lines, points, memberships
    'cows_en': (98, 553, 41, 77, 14, 42, 192, 187),
    'goats_en': (45, 232, 14, 26, 0, 0, 0, 93),
    'cows_es': (78, 454, 35, 64, 14, 42, 192, 163),
    'goats_es': (40, 199, 14, 26, 0, 0, 0, 88),
    'cows_pt': (82, 418, 38, 74, 14, 42, 192, 169),
}


def q(text):
    if text is None:
        return 'NULL'
    return "'" + str(text).replace("'", "''") + "'"


def num(value):
    return ('%.10g' % value) if isinstance(value, float) else str(value)


def build(key, lang, species):
    t = Template(key, lang, species)
    target = TARGETS[key]
    numbers = sorted(LIST_SETS[key])
    list_ids = {n: 1000001 + i for i, n in enumerate(numbers)}
    out = ['-- Designs the template herd ships with: check lists, analysis reports, standard charts and the',
           '-- group rows that place them and the event types. Written by resources/tools/make_template_designs.py;',
           '-- change that script and run it again rather than editing this file.', '']

    # Check lists and their conditions.
    lists = []
    for n in numbers:
        en, es, pt, group, conditions = LISTS[n - 1]
        name = {'en': en, 'es': es, 'pt': pt}[lang]
        if t.goats:
            name = goat_name(name, lang)
        if not t.goats and group not in t.groups:
            sys.exit('%s: no group %d' % (key, group))
        if t.goats and group not in t.groups:
            group = 107
        lists.append([list_ids[n], name, group, one_sort(conditions(t)), n])
    total = sum(len(entry[3]) for entry in lists)
    # Show more columns, or fewer, to the template's count.
    extra = iter([(i, col) for col in EXTRA_COLUMNS for i in range(len(lists))])
    while total < target[1]:
        i, col = next(extra)
        if all(c[0] not in (col, ONE_COLUMN.get(col)) for c in lists[i][3]) and len(lists[i][3]) < 9:
            lists[i][3].append(S(col))
            total += 1
    # Fewer: the last plain column (not the barn name, not the sorted one, never a figure the list's
    # name names) of the list that shows the most, until the count is met.
    def plain_columns(entry):
        return [c for c in entry[3]
                if c[1] == ANY and c[5] == 0 and c[0] != 'Barn Name' and not isinstance(c, Figure)
                and (entry[4], c[0]) not in KEEP_COLUMNS]
    while total > target[1]:
        candidates = [e for e in lists if plain_columns(e)]
        if not candidates:
            sys.exit('%s: cannot show fewer columns' % key)
        entry = max(candidates, key=lambda e: (len(plain_columns(e)), len(e[3]), -e[0]))
        entry[3].remove(plain_columns(entry)[-1])
        total -= 1
    for entry in lists:
        entry[3] = [(f, op, TRANSLATIONS[v][lang] if lang != 'en' and f in TRANSLATED_CHOICES and v else v, sh, o, so)
                    for f, op, v, sh, o, so in entry[3]]
    for qid, name, group, conditions, _ in lists:
        if len(name) > 100:
            sys.exit('name too long: ' + name)
        out.append('INSERT INTO [Query] (QueryID, Description, AutoRefresh, IncludeInHotSynch, AbbreviatedQueryName, '
                   'AdditionalData, AdditionalDataMonths, SummaryData, RFIDNote, DefaultEventTypeID) VALUES '
                   '(%d, %s, 1, 0, %s, 0, 30, 0, \'\', -1);' % (qid, q(name), q(name[:24].rstrip())))
        for seq, (field, op, value, show, orind, sort) in enumerate(conditions):
            if len(field) > 50:
                sys.exit('field name too long: ' + field)
            out.append('INSERT INTO [QueryField] VALUES (%d, %d, %s, %d, %s, %d, %d, 0, \'\', %d);'
                       % (qid, seq, q(field), op, q(value), show, orind, sort))
    out.append('')

    # Analysis reports and their items.
    report_numbers, dropped = REPORT_SETS[key]
    reports = []
    for i, n in enumerate(report_numbers):
        r = REPORTS[n - 1]
        rid = 6000001 + i
        name = r[lang]
        group = r['group']
        if t.goats:
            name = goat_name(name, lang)
            group = GOAT_REPORT_GROUP.get(group, group)
        if group not in t.groups:
            sys.exit('%s: no report group %d' % (key, group))
        items = [it for it in r['items'] if (n, it[5]) not in dropped]
        if r['style'] == SCATTER:
            lst, x, y = r['scatter']
            qid, xname, yname = list_ids[lst], x, y
        else:
            qid, xname, yname = None, '', ''
        out.append('INSERT INTO [Report2] VALUES (%d, %s, %d, %d, %d, 0, %d, %s, %s, %s, 20160101000000, '
                   '20161231000000, 1, NULL);'
                   % (rid, q(name), r['org'], r['style'], r['range'], r['by'], num(qid) if qid else 'NULL', q(xname),
                      q(yname)))
        for seq, (itype, lst, event, prop, formula, label) in enumerate(items):
            if event == MASTITIS:
                event = 3000059 if t.events.get(3000059, '').lower().startswith('mastit') else 3000009
            if event is not None and event not in t.events:
                sys.exit('%s: report %d counts a missing event type %s' % (key, n, event))
            if lst is not None and lst not in list_ids:
                sys.exit('%s: report %d uses list %d, which the template lacks' % (key, n, lst))
            text = label_in(t, label)
            if len(text) > 30:
                sys.exit('label too long: ' + text)
            out.append('INSERT INTO [ReportItemDescription] VALUES (%d, %d, %d, %d, %d, %s, %s, %s);'
                       % (rid, seq, list_ids[lst] if lst else -1, itype, event if event else -1, q(prop),
                          q(translate_formula(t, formula)), q(text)))
        if r['style'] == SCATTER and r['scatter'][0] not in list_ids:
            sys.exit('%s: scatter report %d lacks its list' % (key, n))
        reports.append((rid, group, len(items)))
    out.append('')

    # Standard charts.
    chart_rows = [] if t.goats else charts(t, list_ids)
    n_lines = n_points = 0
    for i, (name, xp, xl, xmin, xmax, yp, yl, ymin, ymax, qid, lines) in enumerate(chart_rows):
        cid = 7000001 + i
        out.append('INSERT INTO [StandardChart] VALUES (%d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %d, 1);'
                   % (cid, q(name), q(xp), q(xl), num(float(xmin)), num(float(xmax)), q(yp), q(yl),
                      num(float(ymin)), num(float(ymax)), qid))
        for li, (label, colour, points) in enumerate(lines):
            out.append('INSERT INTO [StandardChartLine] VALUES (%d, %d, %s, %d);' % (cid, li, q(label), colour))
            n_lines += 1
            for si, (x, y) in enumerate(points):
                out.append('INSERT INTO [StandardChartData] VALUES (%d, %d, %d, %s, %s);'
                           % (cid, li, si, num(float(x)), num(float(y))))
                n_points += 1
    out.append('')

    # Group rows: every list, report and chart in its group, every event type in its group, and
    # lists shown in a second group up to the template's count.
    members = [(entry[0], entry[2]) for entry in lists]
    members += [(rid, group) for rid, group, _ in reports]
    members += [(7000001 + i, 121 if i >= 12 else 122) for i in range(len(chart_rows))]
    for type_id in sorted(t.events):
        if t.events[type_id] == '(reserved)' or type_id < 0:
            continue
        group = 24 if type_id in REPRO_TYPES else 36 if type_id in BST_TYPES else 25 if type_id in MISC_TYPES else 23
        members.append((type_id, group))
    for n, group in SECOND_GROUP:
        if len(members) >= target[7]:
            break
        if n in list_ids and group in t.groups and (list_ids[n], group) not in members:
            members.append((list_ids[n], group))
    for object_id, group in members:
        out.append('INSERT INTO [GroupMembership] VALUES (%d, %d);' % (object_id, group))

    counts = (len(lists), total, len(reports), sum(r[2] for r in reports), len(chart_rows), n_lines, n_points,
              len(members))
    if counts != target:
        sys.exit('%s: made %s, want %s' % (key, counts, target))
    path = os.path.join(TEMPLATES, key + '_designs.sql')
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(out) + '\n')


def main():
    for key, lang, species in [('cows_en', 'en', 1), ('cows_es', 'es', 1), ('cows_pt', 'pt', 1),
                               ('goats_en', 'en', 2), ('goats_es', 'es', 2)]:
        build(key, lang, species)


if __name__ == '__main__':
    main()
