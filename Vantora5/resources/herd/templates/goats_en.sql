-- Template herd: goats, English.
INSERT INTO [HerdInfo] VALUES (2, '{Your Farm Name Here}', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL,
    NULL);

-- Settings: goat herds count by name, not number, and wait longer before breeding.
UPDATE [Settings] SET MilkPrice = 12.0, UseAnimalNumbers = 0 WHERE SettingID = 0;
UPDATE [Settings] SET VoluntaryWaitingPeriod = 140 WHERE SettingID = 1;

INSERT INTO [Version] VALUES (0, 2, 19981201000000, 0);
INSERT INTO [Version] VALUES (4, 100, NULL, 66);
INSERT INTO [Version] VALUES (5, 1, 20140101000000, 0);
INSERT INTO [Version] VALUES (5, 4, 20160101000000, 0);
INSERT INTO [Version] VALUES (5, 5, 20161126000000, 0);

INSERT INTO [Misc] VALUES (0, 20161126000000, NULL);

INSERT INTO [Code] VALUES (1, 0, 'Purchased', 'Animal was purchased from 3rd party', 1);
INSERT INTO [Code] VALUES (2, 0, 'Born Into Herd', 'Animal was born into the herd', 1);
INSERT INTO [Code] VALUES (3, 0, 'Original Inventory', 'Animal was in herd prior to automation', 1);
INSERT INTO [Code] VALUES (4, 0, 'Other', 'Some other reason the animal was acquired', 0);
INSERT INTO [Code] VALUES (5, 1, 'Died', 'Animal died while in the herd', 0);
INSERT INTO [Code] VALUES (6, 1, 'Sold at Auction', 'Animal was sold to auction or livestock market', 0);
INSERT INTO [Code] VALUES (7, 1, 'Sold to Third Party', 'Animal was sold to a private 3rd party', 0);
INSERT INTO [Code] VALUES (8, 1, 'Other', 'Some other reason the animal left herd', 0);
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
INSERT INTO [Breed] VALUES (13, 1, 'Experimental', 14);
INSERT INTO [Breed] VALUES (14, 2, 'Experimental', 15);
INSERT INTO [Breed] VALUES (15, 2, 'Oberhasli', 16);

-- Groups: (GroupID, GroupTypeID, GroupName, ParentGroupID, CanDelete, PremiseID, GroupNumber). The
-- identifiers of the cow templates are kept for the same roles.
INSERT INTO [Group] VALUES (17, 1, 'Animals', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (0, 1, 'Main Barn', 17, 1, NULL, -1);
INSERT INTO [Group] VALUES (58, 1, 'Milkers', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (91, 1, 'Kids', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (92, 1, 'Dry Pen', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (93, 1, 'Pre-Kidding Pen', 0, 1, NULL, -1);
INSERT INTO [Group] VALUES (49, 1, 'Not in Herd', 17, 0, NULL, -1);
INSERT INTO [Group] VALUES (94, 1, 'Cull Animals', 49, 1, NULL, -1);
INSERT INTO [Group] VALUES (95, 1, 'Dead Animals', 49, 1, NULL, -1);
INSERT INTO [Group] VALUES (50, 1, 'Imported', 17, 0, NULL, -1);
INSERT INTO [Group] VALUES (62, 1, 'Doeling Pen', 17, 1, NULL, -1);
INSERT INTO [Group] VALUES (87, 1, 'Bred and Confirmed PG', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (88, 1, 'Bred Doelings', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (89, 1, 'Ready for Breeding', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (90, 1, 'Young Kids', 62, 1, NULL, -1);
INSERT INTO [Group] VALUES (86, 1, 'Buck Pen', 17, 1, NULL, -1);
INSERT INTO [Group] VALUES (18, 2, 'Check Lists', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (98, 2, 'Census Lists', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (99, 2, 'Lactation Lists', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (100, 2, 'Misc Lists', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (102, 2, 'Culling', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (103, 2, 'Lactation', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (104, 2, 'Profit/Loss', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (105, 2, 'Reproduction', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (107, 2, 'Other', 100, 1, NULL, -1);
INSERT INTO [Group] VALUES (109, 2, 'Repro Performance', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (110, 2, 'Status Lists', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (111, 2, 'Task Lists', 18, 1, NULL, -1);
INSERT INTO [Group] VALUES (21, 3, 'Technicians', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (22, 4, 'Event Types', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (23, 4, 'Medical Events', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (24, 4, 'Reproductive Events', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (25, 4, 'Misc Events', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (36, 4, 'BST Events', 22, 1, NULL, -1);
INSERT INTO [Group] VALUES (26, 5, 'Analysis Reports', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (112, 5, 'Health Summaries', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (114, 5, 'Misc Reports', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (117, 5, 'Profit/Loss Reports', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (118, 5, 'Projections', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (119, 5, 'Repro Summaries', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (120, 5, 'Test Day Reports', 26, 1, NULL, -1);
INSERT INTO [Group] VALUES (45, 6, 'Semen Inventory', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (96, 6, 'Tank 1', 45, 1, NULL, -1);
INSERT INTO [Group] VALUES (97, 6, 'Tank 2', 45, 1, NULL, -1);
INSERT INTO [Group] VALUES (73, 7, 'Billing Profiles', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (74, 8, 'Customers', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (82, 9, 'Standard Charts', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (85, 10, 'Protocols', -1, 0, NULL, -1);
INSERT INTO [Group] VALUES (116, 0, 'Production Summaries', -1, 0, NULL, -1);

-- Event types: (ID, EventName, CanDelete, DeleteRemindersWithin, EventCost, AutoMoveToGroup,
-- AbbreviatedEventName, CutoffEventTypeID). Kidding and dry-off move no animal in goat herds.
INSERT INTO [EventType] VALUES (-1, '(reserved)', 0, -1, 0, -1, NULL, -1);
INSERT INTO [EventType] VALUES (3000001, 'Heat', 0, -1, 0, -1, 'Heat', 3000006);
INSERT INTO [EventType] VALUES (3000002, 'Breeding', 0, -1, 0, -1, 'Brdng', 3000006);
INSERT INTO [EventType] VALUES (3000003, 'Abortion (Open)', 0, -1, 0, -1, 'Abort', -1);
INSERT INTO [EventType] VALUES (3000004, 'Confirmed Pregnant', 0, -1, 0, -1, 'PosPG', 3000006);
INSERT INTO [EventType] VALUES (3000005, 'Negative Pregnancy', 0, -1, 0, -1, 'NegPG', 3000006);
INSERT INTO [EventType] VALUES (3000006, 'Kidding', 0, -1, 0, -1, 'Kiddg', -1);
INSERT INTO [EventType] VALUES (3000007, 'Dry Off', 0, -1, 0, -1, 'Dry', 3000006);
INSERT INTO [EventType] VALUES (3000008, 'General Vaccination', 1, -1, 0, -1, 'Vacc', -1);
INSERT INTO [EventType] VALUES (3000009, 'Mastitis', 0, -1, 0, -1, 'Masti', -1);
INSERT INTO [EventType] VALUES (3000011, 'General Medical', 1, -1, 0, -1, 'Med', -1);
INSERT INTO [EventType] VALUES (3000012, 'Abortion (New Lact)', 0, -1, 0, -1, 'NewLa', -1);
INSERT INTO [EventType] VALUES (3000013, '(reserved)', 0, -1, 0, -1, 'Mvmt', -1);
INSERT INTO [EventType] VALUES (3000014, '(reserved)', 0, -1, 0, -1, NULL, -1);
INSERT INTO [EventType] VALUES (3000016, 'BST Injection', 0, -1, 0, -1, 'BST', -1);
INSERT INTO [EventType] VALUES (3000017, 'No BST', 0, -1, 0, -1, 'NoBST', -1);
INSERT INTO [EventType] VALUES (3000018, 'Embryo Transfer', 0, -1, 0, -1, 'ET', 3000006);
WITH RECURSIVE n(id) AS (SELECT 3000019 UNION ALL SELECT id + 1 FROM n WHERE id < 3000050)
INSERT INTO [EventType] SELECT id, '(reserved)', 0, -1, 0, -1, NULL, -1 FROM n;
INSERT INTO [EventType] VALUES (3000052, 'Body Condition Score', 1, -1, 0, -1, 'BCS', -1);
INSERT INTO [EventType] VALUES (3000053, 'Repro Treatment', 1, -1, 0, -1, 'Repro', -1);
INSERT INTO [EventType] VALUES (3000054, 'Milk Culture', 1, -1, 0, -1, 'MkCul', -1);
INSERT INTO [EventType] VALUES (3000055, 'CD/T Shot (Initial)', 1, 0, 0, -1, 'CDT1', -1);
INSERT INTO [EventType] VALUES (3000056, 'Selenium Shot', 1, -1, 0, -1, 'Selen', -1);
INSERT INTO [EventType] VALUES (3000057, 'Post-Partum Check', 1, -1, 0, -1, 'PPChk', -1);
INSERT INTO [EventType] VALUES (3000059, 'CD/T Shot (Booster)', 1, -1, 0, -1, 'CDT2', -1);

-- Event type arguments: (ID, EventTypeID, SeqNbr, ArgPrompt, ArgType, ArgChoices, MinVal, MaxVal,
-- MinValFloat, MaxValFloat, Required, CanDelete, AbbreviatedArgPrompt)
INSERT INTO [EventTypeArg] VALUES (63, 3000001, 0, 'Detection Method', 4,
    'Standing Heat|Tail Flagging|Mucous|Buck Interest', 0, 50, 0, 100, 0, 1, 'DetMd');
INSERT INTO [EventTypeArg] VALUES (65, 3000001, 2, 'Reason Not Serviced', 4,
    'Abnormal Interval|Too Soon After Kidding|Cystic|Uterine Infection|Lame|Sick|Poor Body Condition|'
    || 'Weak Heat|No Technician Available|No Semen Available|To Be Culled|Do Not Breed',
    0, 50, 0, 100, 0, 1, 'NoSrv');
INSERT INTO [EventTypeArg] VALUES (1, 3000002, 0, 'Sire Barn Name', 101, NULL, 0, 50, 0, 100, 0, 0, 'SrBNm');
INSERT INTO [EventTypeArg] VALUES (3, 3000002, 0, 'Sire Registration ID', 1, NULL, 0, 15, 0, 0, 0, 0, 'Sr ID');
INSERT INTO [EventTypeArg] VALUES (2, 3000006, 0, 'Number of Live Kids', 2, NULL, 0, 5, 0, 100, 1, 0, 'NbrKd');
INSERT INTO [EventTypeArg] VALUES (59, 3000006, 1, 'Difficulty Level', 4, 'Easy|Moderate|Difficult',
    0, 50, 0, 100, 0, 1, 'Diff');
INSERT INTO [EventTypeArg] VALUES (67, 3000007, 0, 'Dry Doe Treatment', 4, 'Yes|No', 0, 50, 0, 100, 0, 1, 'DryTr');
INSERT INTO [EventTypeArg] VALUES (72, 3000008, 0, 'Vaccine', 4, 'CD/T|Pneumonia (Pasteurella)|Chlamydia|Rabies',
    0, 50, 0, 100, 1, 1, 'Vac');
INSERT INTO [EventTypeArg] VALUES (69, 3000009, 1, 'Side(s)', 1, NULL, 0, 12, 0, 100, 0, 1, 'Sides');
INSERT INTO [EventTypeArg] VALUES (70, 3000009, 2, 'Treatment', 1, 'Drug 1|Drug 2|etc', 0, 16, 0, 100, 0, 1, 'Trmt');
INSERT INTO [EventTypeArg] VALUES (73, 3000011, 0, 'Diagnosis', 4,
    'Ketosis|Milk Fever|Pregnancy Toxemia|Pneumonia|Lameness|Scours|Coccidiosis|Internal Parasites|'
    || 'Foot Rot|Other', 0, 50, 0, 100, 1, 1, 'Diag');
INSERT INTO [EventTypeArg] VALUES (74, 3000011, 1, 'Treatment', 1, NULL, 0, 50, 0, 100, 0, 1, 'Trmt');
INSERT INTO [EventTypeArg] VALUES (53, 3000016, 0, 'Dosage', 3, NULL, 0, 50, 0, 10, 0, 1, 'Dsg');
INSERT INTO [EventTypeArg] VALUES (54, 3000016, 1, 'Product Name', 1, NULL, 0, 50, 0, 100, 0, 1, 'Prod');
INSERT INTO [EventTypeArg] VALUES (6, 3000018, 0, 'Sire Barn Name', 101, NULL, 0, 20, 0, 0, 0, 0, 'SrBNm');
INSERT INTO [EventTypeArg] VALUES (7, 3000018, 1, 'Sire Registration ID', 1, NULL, 0, 100, 0, 0, 0, 0, 'Sr ID');
INSERT INTO [EventTypeArg] VALUES (8, 3000018, 2, 'Donor Dam Barn Name', 102, NULL, 0, 20, 0, 0, 0, 0, 'DmBNm');
INSERT INTO [EventTypeArg] VALUES (9, 3000018, 3, 'Donor Dam Registration ID', 1, NULL, 0, 100, 0, 0, 0, 0,
    'DamID');
INSERT INTO [EventTypeArg] VALUES (75, 3000052, 0, 'Body Condition Score', 3, NULL, 0, 50, 1, 5, 1, 0, 'BCS');
INSERT INTO [EventTypeArg] VALUES (66, 3000053, 0, 'Method', 4, 'Sponge|CIDR|Prostaglandin|PMSG|GNRH',
    0, 50, 0, 100, 1, 1, 'Methd');
INSERT INTO [EventTypeArg] VALUES (76, 3000054, 0, 'Result', 4,
    'Bacillus sp|Coag-Negative Staph|Coliform|Corynebacterium sp|Mycoplasma|No Growth|Pasteurella|'
    || 'Staph aureus|Strep sp', 0, 50, 0, 100, 0, 1, 'Rsult');
INSERT INTO [EventTypeArg] VALUES (77, 3000054, 1, 'Side', 4, 'Left|Right', 0, 50, 0, 100, 0, 1, 'Side');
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
