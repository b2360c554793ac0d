-- Template herd: cows, Portuguese.
INSERT INTO [HerdInfo] VALUES (1, '{Nome da Sua Fazenda Aqui}', '', '', '', '', '', '', '', NULL, '', '', '');

-- Settings: the species nouns stay English in every template; cow herds weigh in kilograms.
UPDATE [Settings] SET MilkPrice = 39.68, UseMetricMeasurements = 1 WHERE SettingID = 0;

INSERT INTO [Version] VALUES (4, 100, NULL, 66);
INSERT INTO [Version] VALUES (5, 1, 20140101000000, 0);
INSERT INTO [Version] VALUES (5, 3, 20150101000000, 0);
INSERT INTO [Version] VALUES (5, 4, 20160101000000, 0);
INSERT INTO [Version] VALUES (5, 5, 20161126000000, 0);

INSERT INTO [Misc] VALUES (0, 20161126000000, NULL);

-- Reason codes; the program hides rows named "(reserved)" in every language.
INSERT INTO [Code] VALUES (0, 1, '(reserved)', NULL, 0);
INSERT INTO [Code] VALUES (1, 0, 'Comprada', 'O animal foi comprado de terceiros', 1);
INSERT INTO [Code] VALUES (2, 0, 'Nascida no Rebanho', 'O animal nasceu no rebanho', 1);
INSERT INTO [Code] VALUES (3, 0, 'Inventário Original', 'O animal estava no rebanho antes da informatização', 1);
INSERT INTO [Code] VALUES (4, 0, 'Outro', 'Outro motivo pelo qual o animal foi adquirido', 1);
INSERT INTO [Code] VALUES (5, 1, 'Morte', 'O animal morreu no rebanho', 1);
INSERT INTO [Code] VALUES (6, 1, 'Vendida em Leilão', 'O animal foi vendido em leilão ou feira de gado', 1);
INSERT INTO [Code] VALUES (7, 1, 'Vendida a Terceiros', 'O animal foi vendido a um particular', 1);
INSERT INTO [Code] VALUES (8, 1, 'Outro', 'Outro motivo pelo qual o animal saiu do rebanho', 1);
INSERT INTO [Code] VALUES (9, 0, 'Recebida de Cliente', 'A novilha foi recebida de um cliente', 1);
INSERT INTO [Code] VALUES (10, 1, 'Devolvida ao Cliente', 'A novilha foi devolvida ao cliente', 1);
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
INSERT INTO [Breed] VALUES (2, 2, 'Alpine', 3);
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
INSERT INTO [Breed] VALUES (13, 1, 'Mixed', 14);
INSERT INTO [Breed] VALUES (14, 2, 'Experimental', 15);
INSERT INTO [Breed] VALUES (15, 2, 'Oberhasli', 16);

-- Groups: (GroupID, GroupTypeID, GroupName, ParentGroupID, CanDelete, PremiseID, GroupNumber)
INSERT INTO [Group] VALUES (17, 1, 'Animais', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (0, 1, 'Estábulo Principal', 17, 1, NULL, -1);
INSERT INTO [Group] VALUES (58, 1, 'Vacas em Lactação', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (91, 1, 'Bezerras', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (92, 1, 'Lote de Secas', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (93, 1, 'Lote Pré-Parto', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (49, 1, 'Fora do Rebanho', 17, 0, NULL, -1);
INSERT INTO [Group] VALUES (94, 1, 'Animais de Descarte', 49, 1, NULL, -1);
INSERT INTO [Group] VALUES (95, 1, 'Animais Mortos', 49, 1, NULL, -1);
INSERT INTO [Group] VALUES (50, 1, 'Importados', 17, 0, NULL, -1);
INSERT INTO [Group] VALUES (62, 1, 'Estábulo de Novilhas', 17, 1, NULL, -1);
INSERT INTO [Group] VALUES (87, 1, 'Prenhez Confirmada', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (88, 1, 'Novilhas Inseminadas', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (89, 1, 'Aptas para Inseminação', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (90, 1, 'Bezerras Novas', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (86, 1, 'Lote de Touros', 17, 1, NULL, -1);
INSERT INTO [Group] VALUES (18, 2, 'Listas de Verificação', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (98, 2, 'Listas de Inventário', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (99, 2, 'Listas de Lactação', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (100, 2, 'Listas Diversas', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (101, 2, 'Somatotropina (BST)', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (102, 2, 'Descarte', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (103, 2, 'Lactação', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (104, 2, 'Lucro/Prejuízo', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (105, 2, 'Reprodução', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (106, 2, 'Recria de Novilhas', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (107, 2, 'Outras', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (108, 2, 'Listas de Ordenha (AIC)', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (109, 2, 'Desempenho Reprodutivo', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (110, 2, 'Listas de Situação', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (111, 2, 'Listas de Tarefas', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (21, 3, 'Técnicos', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (22, 4, 'Tipos de Eventos', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (23, 4, 'Eventos Sanitários', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (24, 4, 'Eventos Reprodutivos', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (25, 4, 'Eventos Diversos', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (36, 4, 'Eventos de BST', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (26, 5, 'Relatórios de Análise', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (112, 5, 'Resumos Sanitários', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (113, 5, 'Relatórios de Recria', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (114, 5, 'Relatórios Diversos', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (115, 5, 'Relatórios Ordenha (AIC)', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (116, 5, 'Resumos de Produção', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (117, 5, 'Relatórios Lucro/Prejuízo', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (118, 5, 'Projeções', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (119, 5, 'Resumos Reprodutivos', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (120, 5, 'Relatórios de Controle', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (45, 6, 'Estoque de Sêmen', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (96, 6, 'Botijão 1', 45, 1, NULL, -1);
INSERT INTO [Group] VALUES (97, 6, 'Botijão 2', 45, 1, NULL, -1);
INSERT INTO [Group] VALUES (73, 7, 'Perfis de Cobrança', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (74, 8, 'Clientes', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (82, 9, 'Gráficos Padrão', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (121, 9, 'Gráficos de Recria', 82, 1, NULL, -1);
INSERT INTO [Group] VALUES (122, 9, 'Gráficos de Produção', 82, 1, NULL, -1);
INSERT INTO [Group] VALUES (85, 10, 'Protocolos', -1, 0, NULL, -1);

-- Event types: (ID, EventName, CanDelete, DeleteRemindersWithin, EventCost, AutoMoveToGroup,
-- AbbreviatedEventName, CutoffEventTypeID)
INSERT INTO [EventType] VALUES (-1, '(reserved)', 0, -1, 0, -1, NULL, -1);
INSERT INTO [EventType] VALUES (3000001, 'Cio', 0, -1, 0, -1, 'Cio', 3000006);
INSERT INTO [EventType] VALUES (3000002, 'Inseminação', 0, -1, 0, -1, 'Insem', 3000006);
INSERT INTO [EventType] VALUES (3000003, 'Aborto (Vazia)', 0, -1, 0, -1, 'Abort', -1);
INSERT INTO [EventType] VALUES (3000004, 'Prenhez Confirmada', 0, -1, 0, -1, 'PrenC', 3000006);
INSERT INTO [EventType] VALUES (3000005, 'Prenhez Não Confirm', 0, -1, 0, -1, 'PrenN', 3000006);
INSERT INTO [EventType] VALUES (3000006, 'Parto', 0, -1, 0, 58, 'Parto', -1);
INSERT INTO [EventType] VALUES (3000007, 'Secagem', 0, -1, 0, 92, 'Secag', 3000006);
INSERT INTO [EventType] VALUES (3000008, 'General Vaccination', 1, -1, 0, -1, 'Vac', -1);
INSERT INTO [EventType] VALUES (3000011, 'General Medical', 1, -1, 0, -1, 'Med', -1);
INSERT INTO [EventType] VALUES (3000012, 'Aborto (Em Lact)', 0, -1, 0, 58, 'EmLac', -1);
INSERT INTO [EventType] VALUES (3000013, '(reserved)', 0, -1, 0, -1, 'Mvmt', -1);
INSERT INTO [EventType] VALUES (3000014, '(reserved)', 0, -1, 0, -1, NULL, -1);
INSERT INTO [EventType] VALUES (3000016, 'Aplicação de BST', 0, -1, 0, -1, 'BST', -1);
INSERT INTO [EventType] VALUES (3000017, 'Sem BST', 0, -1, 0, -1, 'SBST', -1);
INSERT INTO [EventType] VALUES (3000018, 'Transferência de Emb', 0, -1, 0, -1, 'TE', 3000006);
WITH RECURSIVE n(id) AS (SELECT 3000019 UNION ALL SELECT id + 1 FROM n WHERE id < 3000050)
INSERT INTO [EventType] SELECT id, '(reserved)', 0, -1, 0, -1, NULL, -1 FROM n;
INSERT INTO [EventType] VALUES (3000053, 'Tratam. Reprodutivo', 1, -1, 0, -1, 'TrRep', -1);
INSERT INTO [EventType] VALUES (3000055, 'Aftosa', 1, 0, 0, -1, 'Afto', -1);
INSERT INTO [EventType] VALUES (3000057, 'Check Pós Parto', 1, -1, 0, -1, 'ChkPP', -1);
INSERT INTO [EventType] VALUES (3000059, 'Mastite', 0, -1, 0, -1, 'Masti', -1);

-- Event type arguments: (ID, EventTypeID, SeqNbr, ArgPrompt, ArgType, ArgChoices, MinVal, MaxVal,
-- MinValFloat, MaxValFloat, Required, CanDelete, AbbreviatedArgPrompt)
INSERT INTO [EventTypeArg] VALUES (63, 3000001, 0, 'Método de Detecção', 4,
    'Aceita Monta|Muco|Palpação Veterinária|Sinais Secundários', 0, 50, 0, 100, 0, 1, 'MétDt');
INSERT INTO [EventTypeArg] VALUES (65, 3000001, 2, 'Motivo de Não Inseminar', 4,
    'Intervalo Anormal|Muito Cedo Após o Parto|Cística|Infecção Uterina|Manca|Doente|'
    || 'Má Condição Corporal|Cio Fraco|Sem Inseminador Disponível|Sem Sêmen Disponível|Para Descarte|'
    || 'Não Inseminar', 0, 50, 0, 100, 0, 1, 'NIns');
INSERT INTO [EventTypeArg] VALUES (1, 3000002, 0, 'Nome do Touro', 101, NULL, 0, 50, 0, 100, 1, 0, 'NmTou');
INSERT INTO [EventTypeArg] VALUES (3, 3000002, 0, 'Registro do Touro', 1, NULL, 0, 15, 0, 0, 1, 0, 'RgTou');
INSERT INTO [EventTypeArg] VALUES (2, 3000006, 0, 'Número de Crias Vivas', 2, NULL, 0, 5, 0, 100, 1, 0, 'NCria');
INSERT INTO [EventTypeArg] VALUES (59, 3000006, 1, 'Grau de Dificuldade', 4, 'Fácil|Moderado|Difícil',
    0, 50, 0, 100, 0, 1, 'Dific');
INSERT INTO [EventTypeArg] VALUES (67, 3000007, 0, 'Tratamento de Secagem', 4, 'Sim|Não', 0, 50, 0, 100, 0, 1,
    'TrSec');
INSERT INTO [EventTypeArg] VALUES (72, 3000008, 0, 'Vacina', 4, 'Brucelose|Clostridiose 7 Vias|MLV 9 Vias Bezerras',
    0, 50, 0, 100, 1, 1, 'Vac');
INSERT INTO [EventTypeArg] VALUES (53, 3000016, 0, 'Dose', 3, NULL, 0, 50, 0, 10, 0, 1, 'Dose');
INSERT INTO [EventTypeArg] VALUES (54, 3000016, 1, 'Nome do Produto', 1, NULL, 0, 50, 0, 100, 0, 1, 'Prod');
INSERT INTO [EventTypeArg] VALUES (6, 3000018, 0, 'Nome do Touro', 101, NULL, 0, 20, 0, 0, 1, 0, 'NmTou');
INSERT INTO [EventTypeArg] VALUES (7, 3000018, 1, 'Registro do Touro', 1, NULL, 0, 100, 0, 0, 1, 0, 'RgTou');
INSERT INTO [EventTypeArg] VALUES (8, 3000018, 2, 'Nome da Doadora', 102, NULL, 0, 20, 0, 0, 1, 0, 'NmDoa');
INSERT INTO [EventTypeArg] VALUES (9, 3000018, 3, 'Registro da Doadora', 1, NULL, 0, 100, 0, 0, 1, 0, 'RgDoa');
INSERT INTO [EventTypeArg] VALUES (66, 3000053, 0, 'Método', 4, 'GNRH|Prostaglandina|ECP|HCG|Syncromate B',
    0, 50, 0, 100, 1, 1, 'Métod');
INSERT INTO [EventTypeArg] VALUES (79, 3000059, 0, 'Quarto(s)', 1, NULL, 0, 12, 0, 100, 0, 1, '');
INSERT INTO [EventTypeArg] VALUES (80, 3000059, 1, 'Tratamento', 1, 'Droga 1|Droga 2|etc', 0, 16, 0, 100, 0, 1, '');
INSERT INTO [EventTypeArg] VALUES (4, -1, 0, '(reserved)', 1, NULL, 0, 0, 0, 0, 0, 0, NULL);
INSERT INTO [EventTypeArg] VALUES (5, -1, 0, '(reserved)', 1, NULL, 0, 0, 0, 0, 0, 0, NULL);
WITH RECURSIVE n(id) AS (SELECT 10 UNION ALL SELECT id + 1 FROM n WHERE id < 50)
INSERT INTO [EventTypeArg] SELECT id, -1, 0, '(reserved)', 1, NULL, 0, 0, 0, 0, 0, 0, NULL FROM n;

INSERT INTO [ResultingExpectedEvent] VALUES (3000003, 3000002, 45, NULL);
INSERT INTO [ResultingExpectedEvent] VALUES (3000006, 3000057, 14, NULL);
INSERT INTO [ResultingExpectedEvent] VALUES (3000005, 3000001, 21, NULL);
INSERT INTO [ResultingExpectedEvent] VALUES (3000053, 3000002, 21, NULL);

INSERT INTO [CustomImport] VALUES (1, 'Importação Personalizada', '*.*', 0, 1, 3);

-- Billing profiles of a heifer raiser: (ID, ProfileName, WeightGainCharge, ChargeForEventCosts) and
-- their charges (ID, SeqNbr, Description, Period, Charge, FromAge, ToAge); period 0 is daily, 99
-- once on arrival.
INSERT INTO [BillingProfile] VALUES (8000001, 'Diária por Idade', '0', 0);
INSERT INTO [PeriodicCharge] VALUES (8000001, 0, 'Diária 0 a 60 dias', 0, '3.5', 0, 60);
INSERT INTO [PeriodicCharge] VALUES (8000001, 1, 'Diária 61 a 300 dias', 0, '2.25', 61, 300);
INSERT INTO [PeriodicCharge] VALUES (8000001, 2, 'Diária 301 a 700 dias', 0, '1.75', 301, 700);
INSERT INTO [PeriodicCharge] VALUES (8000001, 3, 'Taxa de Inscrição', 99, '50', 0, 0);
INSERT INTO [BillingProfile] VALUES (8000002, 'Por Ganho de Peso', '1.2', 1);
