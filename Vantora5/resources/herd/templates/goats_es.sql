-- Template herd: goats, Spanish.
INSERT INTO [HerdInfo] VALUES (2, '{El nombre de su hacienda aquí}', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0,
    NULL, NULL, NULL);

-- Settings: the species nouns stay English in every template; goat herds count by name, weigh
-- in kilograms and wait longer before breeding.
UPDATE [Settings] SET MilkPrice = 12.0, UseAnimalNumbers = 0 WHERE SettingID = 0;
UPDATE [Settings] SET MilkPrice = 66.6, UseMetricMeasurements = 1, VoluntaryWaitingPeriod = 140
    WHERE SettingID = 1;

INSERT INTO [Version] VALUES (0, 2, 19981201000000, 0);
INSERT INTO [Version] VALUES (4, 100, NULL, 66);
INSERT INTO [Version] VALUES (5, 1, 20140101000000, 0);
INSERT INTO [Version] VALUES (5, 4, 20160101000000, 0);
INSERT INTO [Version] VALUES (5, 5, 20161126000000, 0);

INSERT INTO [Misc] VALUES (0, 20161126000000, NULL);

-- Reason codes; the program hides rows named "(reserved)" in every language.
INSERT INTO [Code] VALUES (1, 0, 'Comprado', 'El animal fue comprado a un tercero', 1);
INSERT INTO [Code] VALUES (2, 0, 'Nacido en el Hato', 'El animal nació en el hato', 1);
INSERT INTO [Code] VALUES (3, 0, 'Inventario Original', 'El animal estaba en el hato antes de automatizar', 1);
INSERT INTO [Code] VALUES (4, 0, 'Otro', 'Otra razón por la que se adquirió el animal', 0);
INSERT INTO [Code] VALUES (5, 1, 'Murió', 'El animal murió estando en el hato', 0);
INSERT INTO [Code] VALUES (6, 1, 'Vendido en Subasta', 'Vendido en subasta o feria de ganado', 0);
INSERT INTO [Code] VALUES (7, 1, 'Vendido a Terceros', 'Vendido en forma privada a un tercero', 0);
INSERT INTO [Code] VALUES (8, 1, 'Otro', 'Otra razón por la que el animal salió del hato', 0);
INSERT INTO [Code] VALUES (9, 0, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (10, 0, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (11, 0, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (12, 0, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (13, 0, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (14, 0, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (15, 1, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (16, 1, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (17, 1, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (18, 1, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (19, 1, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (20, 1, '(reserved)', NULL, 0);

INSERT INTO [Breed] VALUES (0, 2, 'Saanen', 1);
INSERT INTO [Breed] VALUES (1, 2, 'Nubian', 2);
INSERT INTO [Breed] VALUES (2, 2, 'Alpina', 3);
INSERT INTO [Breed] VALUES (3, 2, 'Toggenburg', 4);
INSERT INTO [Breed] VALUES (4, 1, 'Holstein', 6);
INSERT INTO [Breed] VALUES (5, 1, 'Jersey', 7);
INSERT INTO [Breed] VALUES (6, 2, 'La Mancha', 5);
INSERT INTO [Breed] VALUES (7, 1, 'Guernsey', 8);
INSERT INTO [Breed] VALUES (8, 1, 'Brown Swiss', 9);
INSERT INTO [Breed] VALUES (9, 1, 'Ayrshire', 10);
INSERT INTO [Breed] VALUES (10, 1, 'Dutch Belt', 11);
INSERT INTO [Breed] VALUES (11, 1, 'Milking Shorthorn', 12);
INSERT INTO [Breed] VALUES (12, 1, 'Pinzgauer', 13);
INSERT INTO [Breed] VALUES (13, 1, 'Experimental', 14);
INSERT INTO [Breed] VALUES (14, 2, 'Experimental', 15);
INSERT INTO [Breed] VALUES (15, 2, 'Oberhasli', 16);

-- Groups: (GroupID, GroupTypeID, GroupName, ParentGroupID, CanDelete, PremiseID, GroupNumber). The
-- identifiers of the cow templates are kept for the same roles.
INSERT INTO [Group] VALUES (17, 1, 'Animales', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (0, 1, 'Establo Principal', 17, 1, NULL, -1);
INSERT INTO [Group] VALUES (58, 1, 'Cabras en Ordeño', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (91, 1, 'Cabritos', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (92, 1, 'Corral de Secas', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (93, 1, 'Corral Preparto', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (49, 1, 'Fuera del Hato', 17, 0, NULL, -1);
INSERT INTO [Group] VALUES (94, 1, 'Animales de Descarte', 49, 1, NULL, -1);
INSERT INTO [Group] VALUES (95, 1, 'Animales Muertos', 49, 1, NULL, -1);
INSERT INTO [Group] VALUES (50, 1, 'Importados', 17, 0, NULL, -1);
INSERT INTO [Group] VALUES (62, 1, 'Corral de Cabrillas', 17, 1, NULL, -1);
INSERT INTO [Group] VALUES (87, 1, 'Preñez Confirmada', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (88, 1, 'Cabrillas Servidas', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (89, 1, 'Listas para Servicio', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (90, 1, 'Cabritos Jóvenes', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (86, 1, 'Corral de Machos', 17, 1, NULL, -1);
INSERT INTO [Group] VALUES (18, 2, 'Listas de Chequeo', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (98, 2, 'Listas de Inventario', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (99, 2, 'Listas de Lactancia', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (100, 2, 'Listas Varias', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (102, 2, 'Descarte', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (103, 2, 'Lactancia', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (104, 2, 'Ganancias/Pérdidas', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (105, 2, 'Reproducción', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (107, 2, 'Otras', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (109, 2, 'Desempeño Reproductivo', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (110, 2, 'Listas de Estado', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (111, 2, 'Listas de Tareas', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (21, 3, 'Técnicos', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (22, 4, 'Tipos de Eventos', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (23, 4, 'Eventos Médicos', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (24, 4, 'Eventos Reproductivos', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (25, 4, 'Eventos Varios', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (36, 4, 'Eventos de BST', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (26, 5, 'Informes de Análisis', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (112, 5, 'Resúmenes de Salud', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (114, 5, 'Informes Varios', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (117, 5, 'Informes Ganancia/Pérdida', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (118, 5, 'Proyecciones', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (119, 5, 'Resúmenes Reproductivos', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (120, 5, 'Informes Control Lechero', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (45, 6, 'Inventario de Semen', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (96, 6, 'Termo 1', 45, 1, NULL, -1);
INSERT INTO [Group] VALUES (97, 6, 'Termo 2', 45, 1, NULL, -1);
INSERT INTO [Group] VALUES (73, 7, 'Perfiles de Facturación', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (74, 8, 'Clientes', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (82, 9, 'Gráficos Estándar', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (85, 10, 'Protocolos', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (116, 0, 'Resumenes de Producción', -1, 0, NULL, -1);

-- Event types: (ID, EventName, CanDelete, DeleteRemindersWithin, EventCost, AutoMoveToGroup,
-- AbbreviatedEventName, CutoffEventTypeID). Kidding and dry-off move no animal in goat herds.
INSERT INTO [EventType] VALUES (-1, '(reserved)', 0, -1, 0, -1, NULL, -1);
INSERT INTO [EventType] VALUES (3000001, 'Celo', 0, -1, 0, -1, 'Celo', 3000006);
INSERT INTO [EventType] VALUES (3000002, 'Servicio', 0, -1, 0, -1, 'Serv', 3000006);
INSERT INTO [EventType] VALUES (3000003, 'Aborto (abierta)', 0, -1, 0, -1, 'Abort', -1);
INSERT INTO [EventType] VALUES (3000004, 'Preñez Confirmada', 0, -1, 0, -1, 'PreñC', 3000006);
INSERT INTO [EventType] VALUES (3000005, 'Preñez Negativa', 0, -1, 0, -1, 'PreñN', 3000006);
INSERT INTO [EventType] VALUES (3000006, 'Parto', 0, -1, 0, -1, 'Parto', -1);
INSERT INTO [EventType] VALUES (3000007, 'Secado', 0, -1, 0, -1, 'Secad', 3000006);
INSERT INTO [EventType] VALUES (3000008, 'General Vaccination', 1, -1, 0, -1, 'Vac', -1);
INSERT INTO [EventType] VALUES (3000009, 'Mastitis', 0, -1, 0, -1, 'Masti', -1);
INSERT INTO [EventType] VALUES (3000011, 'Medico General', 1, -1, 0, -1, 'MedG', -1);
INSERT INTO [EventType] VALUES (3000012, 'Aborto (nueva Lact.)', 0, -1, 0, -1, 'NuLac', -1);
INSERT INTO [EventType] VALUES (3000013, '(reserved)', 0, -1, 0, -1, 'Mvmt', -1);
INSERT INTO [EventType] VALUES (3000014, '(reserved)', 0, -1, 0, -1, NULL, -1);
INSERT INTO [EventType] VALUES (3000016, 'Inyección de BST', 0, -1, 0, -1, 'BST', -1);
INSERT INTO [EventType] VALUES (3000017, 'No BST', 0, -1, 0, -1, 'NoBST', -1);
INSERT INTO [EventType] VALUES (3000018, 'Trans de Embrión', 0, -1, 0, -1, 'TE', 3000006);
WITH RECURSIVE n(id) AS (SELECT 3000019 UNION ALL SELECT id + 1 FROM n WHERE id < 3000050)
INSERT INTO [EventType] SELECT id, '(reserved)', 0, -1, 0, -1, NULL, -1 FROM n;
INSERT INTO [EventType] VALUES (3000052, 'Condicion Corporal', 1, -1, 0, -1, 'CC', -1);
INSERT INTO [EventType] VALUES (3000053, 'Tratamiento Repro', 1, -1, 0, -1, 'TrRep', -1);
INSERT INTO [EventType] VALUES (3000054, 'Cultivo de Leche', 1, -1, 0, -1, 'CuLec', -1);
INSERT INTO [EventType] VALUES (3000055, 'V. Tet/Dift. (1era)', 1, 0, 0, -1, 'TD1', -1);
INSERT INTO [EventType] VALUES (3000056, 'Inyección de Selenio', 1, -1, 0, -1, 'Selen', -1);
INSERT INTO [EventType] VALUES (3000057, 'Cheque Post Parto', 1, -1, 0, -1, 'ChqPP', -1);
INSERT INTO [EventType] VALUES (3000059, 'V. Tet/Dift refuerzo', 1, -1, 0, -1, 'TDRef', -1);

-- Event type arguments: (ID, EventTypeID, SeqNbr, ArgPrompt, ArgType, ArgChoices, MinVal, MaxVal,
-- MinValFloat, MaxValFloat, Required, CanDelete, AbbreviatedArgPrompt)
INSERT INTO [EventTypeArg] VALUES (63, 3000001, 0, 'Método de Detección', 4,
    'Celo Evidente|Movimiento de Cola|Moco|Interés del Macho', 0, 50, 0, 100, 0, 1, 'MétDt');
INSERT INTO [EventTypeArg] VALUES (65, 3000001, 2, 'Razón No Servida', 4,
    'Intervalo Anormal|Muy Pronto Tras el Parto|Quística|Infección Uterina|Coja|Enferma|'
    || 'Mala Condición Corporal|Celo Débil|Sin Técnico Disponible|Sin Semen Disponible|Para Descarte|'
    || 'No Servir', 0, 50, 0, 100, 0, 1, 'NoSrv');
INSERT INTO [EventTypeArg] VALUES (1, 3000002, 0, 'Nombre del Semental', 101, NULL, 0, 50, 0, 100, 0, 0, 'NbSem');
INSERT INTO [EventTypeArg] VALUES (3, 3000002, 0, 'Registro del Semental', 1, NULL, 0, 15, 0, 0, 0, 0, 'RgSem');
INSERT INTO [EventTypeArg] VALUES (2, 3000006, 0, 'Número de Crías Vivas', 2, NULL, 0, 5, 0, 100, 1, 0, 'NCría');
INSERT INTO [EventTypeArg] VALUES (59, 3000006, 1, 'Dificultad', 4, 'Fácil|Moderado|Difícil',
    0, 50, 0, 100, 0, 1, 'Dific');
INSERT INTO [EventTypeArg] VALUES (67, 3000007, 0, 'Tratamiento de Secado', 4, 'Sí|No', 0, 50, 0, 100, 0, 1,
    'TrSec');
INSERT INTO [EventTypeArg] VALUES (72, 3000008, 0, 'Vacuna', 4,
    'Tétanos/Difteria|Neumonía (Pasteurella)|Clamidia|Rabia', 0, 50, 0, 100, 1, 1, 'Vac');
INSERT INTO [EventTypeArg] VALUES (69, 3000009, 1, 'Medio(s)', 1, NULL, 0, 12, 0, 100, 0, 1, 'Medio');
INSERT INTO [EventTypeArg] VALUES (70, 3000009, 2, 'Tratamiento', 1, 'Droga 1|Droga 2|etc', 0, 16, 0, 100, 0, 1,
    'Trat');
INSERT INTO [EventTypeArg] VALUES (73, 3000011, 0, 'Diagnóstico', 4,
    'Cetosis|Fiebre de Leche|Toxemia de Preñez|Neumonía|Cojera|Diarrea|Coccidiosis|Parásitos Internos|'
    || 'Pododermatitis|Otro', 0, 50, 0, 100, 1, 1, 'Diag');
INSERT INTO [EventTypeArg] VALUES (74, 3000011, 1, 'Tratamiento', 1, NULL, 0, 50, 0, 100, 0, 1, 'Trat');
INSERT INTO [EventTypeArg] VALUES (53, 3000016, 0, 'Dosis', 3, NULL, 0, 50, 0, 10, 0, 1, 'Dosis');
INSERT INTO [EventTypeArg] VALUES (54, 3000016, 1, 'Nombre del Producto', 1, NULL, 0, 50, 0, 100, 0, 1, 'Prod');
INSERT INTO [EventTypeArg] VALUES (6, 3000018, 0, 'Nombre del Semental', 101, NULL, 0, 20, 0, 0, 0, 0, 'NbSem');
INSERT INTO [EventTypeArg] VALUES (7, 3000018, 1, 'Registro del Semental', 1, NULL, 0, 100, 0, 0, 0, 0, 'RgSem');
INSERT INTO [EventTypeArg] VALUES (8, 3000018, 2, 'Nombre de la Donante', 102, NULL, 0, 20, 0, 0, 0, 0, 'NbDon');
INSERT INTO [EventTypeArg] VALUES (9, 3000018, 3, 'Registro de la Donante', 1, NULL, 0, 100, 0, 0, 0, 0, 'RgDon');
INSERT INTO [EventTypeArg] VALUES (75, 3000052, 0, 'Condición Corporal', 3, NULL, 0, 50, 1, 5, 1, 0, 'CC');
INSERT INTO [EventTypeArg] VALUES (66, 3000053, 0, 'Método', 4, 'Esponja|CIDR|Prostaglandina|PMSG|GNRH',
    0, 50, 0, 100, 1, 1, 'Métod');
INSERT INTO [EventTypeArg] VALUES (76, 3000054, 0, 'Resultado', 4,
    'Bacillus sp|Staph Coagulasa Negativo|Coliformes|Corynebacterium sp|Mycoplasma|Sin Crecimiento|'
    || 'Pasteurella|Staph aureus|Strep sp', 0, 50, 0, 100, 0, 1, 'Resul');
INSERT INTO [EventTypeArg] VALUES (77, 3000054, 1, 'Medio', 4, 'Izquierdo|Derecho', 0, 50, 0, 100, 0, 1, 'Medio');
INSERT INTO [EventTypeArg] VALUES (4, -1, 0, '(reserved)', 1, NULL, 0, 0, 0, 0, 0, 0, NULL);
INSERT INTO [EventTypeArg] VALUES (5, -1, 0, '(reserved)', 1, NULL, 0, 0, 0, 0, 0, 0, NULL);
WITH RECURSIVE n(id) AS (SELECT 10 UNION ALL SELECT id + 1 FROM n WHERE id < 50)
INSERT INTO [EventTypeArg] SELECT id, -1, 0, '(reserved)', 1, NULL, 0, 0, 0, 0, 0, 0, NULL FROM n;

-- Reminders: (EventTypeID, ResultingExpectedEventTypeID, days after, ComputeFromLastEventID). Days
-- after a confirmed pregnancy count from a check about 35 days after breeding, gestation 150 days.
INSERT INTO [ResultingExpectedEvent] VALUES (3000002, 3000001, 21, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000002, 3000004, 35, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000003, 3000002, 45, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000004, 3000007, 55, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000004, 3000059, 85, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000004, 3000006, 115, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000005, 3000001, 21, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000006, 3000057, 14, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000007, 3000006, 60, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000009, 3000054, 14, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000012, 3000057, 14, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000018, 3000001, 14, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000018, 3000004, 28, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000053, 3000002, 21, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000055, 3000059, 28, 0);
INSERT INTO [ResultingExpectedEvent] VALUES (3000059, 3000059, 365, 0);
