-- The herd file: 47 tables and 8 views. Dates are stored as the 14-digit number YYYYMMDDhhmmss,
-- booleans as 0 and 1, amounts as decimal text with ".".
PRAGMA page_size = 1024;
PRAGMA encoding = 'UTF-8';
PRAGMA user_version = 0;

CREATE TABLE [Breed] (
    [BreedID] int NOT NULL,
    [SpeciesID] int,
    [BreedName] nvarchar(25),
    [IconIndex] int,
    CONSTRAINT [PK_Breed] PRIMARY KEY ([BreedID])
);

CREATE TABLE [Customer] (
    [CustomerID] int NOT NULL,
    [AcctNumber] nvarchar(50),
    [CustomerName] nvarchar(100),
    [Address1] nvarchar(100),
    [Address2] nvarchar(100),
    [City] nvarchar(30),
    [State] nvarchar(2),
    [Zip] nvarchar(10),
    [Phone] nvarchar(20),
    [FAX] nvarchar(20),
    [EMail] nvarchar(50),
    CONSTRAINT [PK_Customer] PRIMARY KEY ([CustomerID])
);

CREATE TABLE [Animal] (
    [AnimalID] int NOT NULL,
    [BarnName] nvarchar(20),
    [ComputerNumber] int,
    [RegisteredName] nvarchar(50),
    [Tag] nvarchar(20),
    [RegistrationNumber] nvarchar(30),
    [OtherID] nvarchar(20),
    [Notes] nvarchar(80),
    [Birthday] datetime,
    [BreedID] int NOT NULL,
    [SireID] int,
    [DamID] int,
    [DateAcquired] datetime,
    [HowAcquired] int,
    [AcquiredNotes] nvarchar(50),
    [Sex] nvarchar(1),
    [PreviousLactations] int,
    [StatusMask] int,
    [BirthWeight] int,
    [LeftTatoo] nvarchar(10),
    [RightTatoo] nvarchar(10),
    [Color] nvarchar(20),
    [Markings] nvarchar(50),
    [WeaningDate] datetime,
    [NeuteringDate] datetime,
    [ExitDate] datetime,
    [ExitReason] int,
    [ExitNotes] nvarchar(50),
    [PictureFileName] nvarchar(255),
    [OtherSireID] nvarchar(50),
    [OtherDamID] nvarchar(50),
    [DoNotBreed] bit NOT NULL,
    [BillingProfileID] int,
    [CustomerID] int,
    [BirthHeight] int,
    [PurposeCode] int,
    [USAIN] nvarchar(50),
    [MonitorTag] VARCHAR(32),
    [ParlorNumber] int,
    CONSTRAINT [PK_Animal] PRIMARY KEY ([AnimalID]),
    CONSTRAINT [FK_Animal_Breed] FOREIGN KEY ([BreedID]) REFERENCES [Breed] ([BreedID]) ON DELETE CASCADE,
    CONSTRAINT [FK_Animal_Customer] FOREIGN KEY ([CustomerID]) REFERENCES [Customer] ([CustomerID])
        ON DELETE SET NULL
);

CREATE TABLE [Code] (
    [CodeID] int,
    [CategoryID] int,
    [Name] nvarchar(25),
    [Description] nvarchar(50),
    [CanDelete] bit NOT NULL
);

CREATE TABLE [Group] (
    [GroupID] int NOT NULL,
    [GroupTypeID] int,
    [GroupName] nvarchar(25),
    [ParentGroupID] int,
    [CanDelete] bit NOT NULL,
    [PremiseID] nvarchar(50),
    [GroupNumber] int,
    CONSTRAINT [PK_Group] PRIMARY KEY ([GroupID])
);

CREATE TABLE [GroupMembership] (
    [ObjectID] int,
    [GroupID] int,
    CONSTRAINT [FK_GroupMembership_Group] FOREIGN KEY ([GroupID]) REFERENCES [Group] ([GroupID])
        ON DELETE CASCADE
);

CREATE TABLE [Operator] (
    [OperatorID] int NOT NULL,
    [OperatorName] nvarchar(50),
    [OperatorNotes] nvarchar(255),
    CONSTRAINT [PK_Operator] PRIMARY KEY ([OperatorID])
);

CREATE TABLE [EventType] (
    [EventTypeID] int NOT NULL,
    [EventName] nvarchar(20),
    [CanDelete] bit NOT NULL,
    [DeleteRemindersWithin] int,
    [EventCost] numeric,
    [AutoMoveToGroup] int,
    [AbbreviatedEventName] nvarchar(5),
    [CutoffEventTypeID] int,
    CONSTRAINT [PK_EventType] PRIMARY KEY ([EventTypeID])
);

CREATE TABLE [EventTypeArg] (
    [EventTypeArgID] int NOT NULL,
    [EventTypeID] int,
    [SeqNbr] int,
    [ArgPrompt] nvarchar(50),
    [ArgType] int,
    [ArgChoices] nvarchar(2048),
    [MinVal] int,
    [MaxVal] int,
    [MinValFloat] float,
    [MaxValFloat] float,
    [Required] bit NOT NULL,
    [CanDelete] bit NOT NULL,
    [AbbreviatedArgPrompt] nvarchar(5),
    CONSTRAINT [PK_EventTypeArg] PRIMARY KEY ([EventTypeArgID]),
    CONSTRAINT [FK_EventTypeArg_EventType] FOREIGN KEY ([EventTypeID]) REFERENCES [EventType] ([EventTypeID])
        ON DELETE CASCADE
);

CREATE TABLE [ResultingExpectedEvent] (
    [EventTypeID] int NOT NULL,
    [ResultingExpectedEventTypeID] int NOT NULL,
    [ResultingExpectedEventDays] int,
    [ComputeFromLastEventID] int,
    CONSTRAINT [FK_ResultingExpectedEvent_EventType] FOREIGN KEY ([EventTypeID])
        REFERENCES [EventType] ([EventTypeID]) ON DELETE CASCADE,
    CONSTRAINT [FK_ResultingExpectedEvent_EventType1] FOREIGN KEY ([ResultingExpectedEventTypeID])
        REFERENCES [EventType] ([EventTypeID])
);

CREATE TABLE [ProtocolType] (
    [ProtocolTypeID] int NOT NULL,
    [Description] nvarchar(100) NOT NULL,
    CONSTRAINT [PK_ProtocolType] PRIMARY KEY ([ProtocolTypeID])
);

CREATE TABLE [Protocol] (
    [ProtocolID] int NOT NULL,
    [ProtocolTypeID] int NOT NULL,
    [AnimalID] int NOT NULL,
    [StartDate] datetime,
    [EndDate] datetime,
    [Notes] nvarchar(100),
    CONSTRAINT [PK_Protocol] PRIMARY KEY ([ProtocolID]),
    CONSTRAINT [FK_Protocol_ProtocolType] FOREIGN KEY ([ProtocolTypeID])
        REFERENCES [ProtocolType] ([ProtocolTypeID]) ON DELETE CASCADE,
    CONSTRAINT [FK_Protocol_Animal] FOREIGN KEY ([AnimalID]) REFERENCES [Animal] ([AnimalID]) ON DELETE CASCADE
);

CREATE TABLE [Event] (
    [EventID] int NOT NULL,
    [AnimalID] int,
    [EventDate] datetime,
    [IsFutureEvent] bit NOT NULL,
    [EventTypeID] int,
    [EventNotes] nvarchar(50),
    [OperatorID] int,
    [EventCost] numeric,
    [ParentEventID] int,
    [ProtocolID] int,
    CONSTRAINT [PK_Event] PRIMARY KEY ([EventID]),
    CONSTRAINT [FK_Event_Animal] FOREIGN KEY ([AnimalID]) REFERENCES [Animal] ([AnimalID]) ON DELETE CASCADE,
    CONSTRAINT [FK_Event_EventType] FOREIGN KEY ([EventTypeID]) REFERENCES [EventType] ([EventTypeID])
        ON DELETE CASCADE,
    CONSTRAINT [FK_Event_Operator] FOREIGN KEY ([OperatorID]) REFERENCES [Operator] ([OperatorID])
        ON DELETE SET NULL,
    CONSTRAINT [FK_Event_Protocol] FOREIGN KEY ([ProtocolID]) REFERENCES [Protocol] ([ProtocolID])
        ON DELETE SET NULL
);
CREATE INDEX [Inx_Event] ON [Event] ([EventDate], [EventTypeID]);
CREATE INDEX [Inx_EventAnimalID] ON [Event] ([AnimalID]);

CREATE TABLE [EventArg] (
    [EventID] int NOT NULL,
    [EventTypeArgID] int NOT NULL,
    [ArgValue] nvarchar(255),
    [ArgPromptDuplicate] nvarchar(50),
    CONSTRAINT [PK_EventArg] PRIMARY KEY ([EventID], [EventTypeArgID]),
    CONSTRAINT [FK_EventArg_Event] FOREIGN KEY ([EventID]) REFERENCES [Event] ([EventID]) ON DELETE CASCADE,
    CONSTRAINT [FK_EventArg_EventTypeArg] FOREIGN KEY ([EventTypeArgID])
        REFERENCES [EventTypeArg] ([EventTypeArgID]) ON DELETE CASCADE
);

CREATE TABLE [ProtocolTypeEventType] (
    [ProtocolTypeID] int NOT NULL,
    [EventTypeID] int NOT NULL,
    [AtDay] int NOT NULL,
    CONSTRAINT [FK_PTET_EventType] FOREIGN KEY ([EventTypeID]) REFERENCES [EventType] ([EventTypeID])
        ON DELETE CASCADE,
    CONSTRAINT [FK_PTET_ProtocolType] FOREIGN KEY ([ProtocolTypeID])
        REFERENCES [ProtocolType] ([ProtocolTypeID]) ON DELETE CASCADE
);

CREATE TABLE [Semen] (
    [SemenID] int,
    [BarnName] nvarchar(20),
    [RegisteredName] nvarchar(50),
    [RegistrationNumber] nvarchar(30),
    [OtherID] nvarchar(20),
    [Notes] nvarchar(80),
    [BreedID] int,
    [StudNumber] nvarchar(10),
    [StrawsAvailable] int,
    [CostPerStraw] float,
    [InventoryDate] datetime,
    [NAABCode] nvarchar(20),
    [SireID] int,
    [DamID] int,
    [OtherSireID] nvarchar(50),
    [OtherDamID] nvarchar(50),
    [Inactive] bit DEFAULT 0,
    CONSTRAINT [PK_Semen] PRIMARY KEY ([SemenID])
);

CREATE TABLE [Activity] (
    [ActivityID] int NOT NULL,
    [ActivityType] int,
    [AnimalID] int NOT NULL,
    [ActivityDate] DateTime,
    [ActivityValue] int,
    [Notes] varchar(100),
    CONSTRAINT [PK_Activity] PRIMARY KEY ([ActivityID]),
    CONSTRAINT [FK_Activity_Animal] FOREIGN KEY ([AnimalID]) REFERENCES [Animal] ([AnimalID]) ON DELETE CASCADE
);

CREATE TABLE [Test] (
    [TestID] int NOT NULL,
    [TestDate] datetime,
    [TestNotes] nvarchar(50),
    [TestType] int,
    [UseIndividualMilkings] bit NOT NULL,
    CONSTRAINT [PK_Test] PRIMARY KEY ([TestID])
);

CREATE TABLE [Lactation] (
    [AnimalID] int NOT NULL,
    [TestID] int NOT NULL,
    [DIM] int,
    [Lactation] int,
    [MilkQuantity] float,
    [FatQuantity] float,
    [ProteinQuantity] float,
    [SCC] int,
    [MUN] float,
    CONSTRAINT [FK_Lactation_Animal] FOREIGN KEY ([AnimalID]) REFERENCES [Animal] ([AnimalID]) ON DELETE CASCADE
);
CREATE INDEX [Inx_Lactation] ON [Lactation] ([AnimalID], [TestID]);

CREATE TABLE [Parlor] (
    [AnimalID] int NOT NULL,
    [TestID] int NOT NULL,
    [Milking] int NOT NULL,
    [MilkQuantity] float NOT NULL,
    [FatQuantity] float,
    [ProteinQuantity] float,
    [SCC] int,
    [MUN] float,
    [MilkingTime] int,
    [PeakTemperature] float,
    [TemperatureFlag] int,
    [PeakFlowRate] int,
    [SCCIndication] nvarchar(16),
    [Conductivity] int,
    CONSTRAINT [PK_Parlor] PRIMARY KEY ([AnimalID], [TestID], [Milking]),
    CONSTRAINT [FK_Parlor_Animal] FOREIGN KEY ([AnimalID]) REFERENCES [Animal] ([AnimalID]) ON DELETE CASCADE,
    CONSTRAINT [FK_Parlor_Test] FOREIGN KEY ([TestID]) REFERENCES [Test] ([TestID]) ON DELETE CASCADE
);

CREATE TABLE [Growth] (
    [AnimalID] int NOT NULL,
    [Date] datetime NOT NULL,
    [Weight] int,
    [Height] int,
    [BCS] float,
    [Notes] nvarchar(100),
    [ToAge] int,
    CONSTRAINT [FK_Growth_Animal] FOREIGN KEY ([AnimalID]) REFERENCES [Animal] ([AnimalID]) ON DELETE CASCADE
);

CREATE TABLE [Query] (
    [QueryID] int NOT NULL,
    [Description] varchar(100) NOT NULL,
    [AutoRefresh] bit DEFAULT 1,
    [IncludeInHotSynch] bit,
    [AbbreviatedQueryName] varchar(24),
    [AdditionalData] int DEFAULT 0,
    [AdditionalDataMonths] int DEFAULT 0,
    [SummaryData] int DEFAULT 0,
    [RFIDNote] varchar(8),
    [DefaultEventTypeID] int DEFAULT -1,
    [LastAsOfDate] datetime DEFAULT NULL,
    CONSTRAINT [PK_Query] PRIMARY KEY ([QueryID])
);

CREATE TABLE [QueryField] (
    [QueryID] int,
    [SeqNbr] int,
    [FieldName] nvarchar(50),
    [OperatorCode] int,
    [Value] nvarchar(50),
    [Show] bit NOT NULL,
    [ORInd] bit DEFAULT 0,
    [IncludeInHotSynch] bit DEFAULT 0,
    [AbbreviatedFieldName] nvarchar(12),
    [SortCode] int,
    CONSTRAINT [FK_QueryField_Query] FOREIGN KEY ([QueryID]) REFERENCES [Query] ([QueryID]) ON DELETE CASCADE
);

CREATE TABLE [Report2] (
    [ReportID] int NOT NULL,
    [ReportDescription] nvarchar(100),
    [ReportOrganization] int,
    [ReportStyle] int,
    [ReportDateRange] int,
    [ScatterGraphDateType] int,
    [GroupBy] int,
    [QueryID] int,
    [XAxisPropertyName] nvarchar(50),
    [YAxisPropertyName] nvarchar(50),
    [BeginDate] datetime,
    [EndDate] datetime,
    [AutoRefresh] bit DEFAULT 1,
    [ChartID] int,
    CONSTRAINT [PK_Report2] PRIMARY KEY ([ReportID])
);

CREATE TABLE [ReportItemDescription] (
    [ReportID] int,
    [SequenceNumber] int,
    [QueryID] int,
    [ItemType] int,
    [EventTypeID] int,
    [PropertyName] nvarchar(50),
    [Formula] nvarchar(255),
    [Label] nvarchar(30),
    CONSTRAINT [FK_ReportItemDescription_Report2] FOREIGN KEY ([ReportID]) REFERENCES [Report2] ([ReportID])
        ON DELETE CASCADE
);

CREATE TABLE [ReportQueryToUse] (
    [ReportID] int NOT NULL,
    [SequenceNumber] int,
    [QueryID] int NOT NULL,
    CONSTRAINT [FK_RQTU_Report2] FOREIGN KEY ([ReportID]) REFERENCES [Report2] ([ReportID]) ON DELETE CASCADE,
    CONSTRAINT [FK_RQTU_Query] FOREIGN KEY ([QueryID]) REFERENCES [Query] ([QueryID]) ON DELETE CASCADE
);

CREATE TABLE [StandardChart] (
    [ChartID] int NOT NULL,
    [ChartName] nvarchar(100) NOT NULL,
    [XAxisProperty] nvarchar(50),
    [XAxisLabel] nvarchar(50),
    [XAxisMinValue] float,
    [XAxisMaxValue] float,
    [YAxisProperty] nvarchar(50),
    [YAxisLabel] nvarchar(50),
    [YAxisMinValue] float,
    [YAxisMaxValue] float,
    [QueryID] int NOT NULL,
    [AutoRefresh] bit DEFAULT 1,
    CONSTRAINT [PK_StandardChart] PRIMARY KEY ([ChartID])
);

CREATE TABLE [StandardChartLine] (
    [ChartID] int NOT NULL,
    [LineIndex] int NOT NULL,
    [LineLabel] nvarchar(50),
    [LineColor] int,
    CONSTRAINT [PK_StandardChartLine] PRIMARY KEY ([ChartID], [LineIndex]),
    CONSTRAINT [FK_StandardChartLine_StandardChart] FOREIGN KEY ([ChartID])
        REFERENCES [StandardChart] ([ChartID]) ON DELETE CASCADE
);

CREATE TABLE [StandardChartData] (
    [ChartID] int NOT NULL,
    [LineIndex] int NOT NULL,
    [SeqNbr] int NOT NULL,
    [XValue] float,
    [YValue] float,
    CONSTRAINT [PK_StandardChartData] PRIMARY KEY ([ChartID], [LineIndex], [SeqNbr]),
    CONSTRAINT [FK_StandardChartData_StandardChartLine] FOREIGN KEY ([ChartID], [LineIndex])
        REFERENCES [StandardChartLine] ([ChartID], [LineIndex]) ON DELETE CASCADE
);

CREATE TABLE [BillingProfile] (
    [BillingProfileID] int NOT NULL,
    [ProfileName] nvarchar(25),
    [WeightGainCharge] numeric,
    [ChargeForEventCosts] bit NOT NULL,
    CONSTRAINT [PK_BillingProfile] PRIMARY KEY ([BillingProfileID])
);

CREATE TABLE [PeriodicCharge] (
    [BillingProfileID] int NOT NULL,
    [SeqNbr] int NOT NULL,
    [Description] nvarchar(25),
    [Period] int,
    [Charge] numeric,
    [FromAge] int,
    [ToAge] int,
    CONSTRAINT [FK_PeriodicCharge_BillingProfile] FOREIGN KEY ([BillingProfileID])
        REFERENCES [BillingProfile] ([BillingProfileID]) ON DELETE CASCADE
);

CREATE TABLE [Invoice] (
    [InvoiceID] int NOT NULL,
    [InvoiceDate] datetime NOT NULL,
    [CustomerID] int NOT NULL,
    [Total] numeric,
    CONSTRAINT [PK_Invoice] PRIMARY KEY ([InvoiceID]),
    CONSTRAINT [FK_Invoice_Customer] FOREIGN KEY ([CustomerID]) REFERENCES [Customer] ([CustomerID])
        ON DELETE CASCADE
);

CREATE TABLE [CustomImport] (
    [CustomImportID] int NOT NULL,
    [Name] nvarchar(255),
    [FileNamePattern] nvarchar(255),
    [NumSkipLines] int NOT NULL,
    [NumPasses] int NOT NULL,
    [DateFormat] int NOT NULL,
    CONSTRAINT [PK_CustomImport] PRIMARY KEY ([CustomImportID])
);

CREATE TABLE [CustomImportField] (
    [CustomImportID] int NOT NULL,
    [FieldType] int NOT NULL,
    [BeginColumn] int NOT NULL,
    [EndColumn] int NOT NULL,
    [Flags] int NOT NULL,
    CONSTRAINT [FK_CustomImportField_CustomImport] FOREIGN KEY ([CustomImportID])
        REFERENCES [CustomImport] ([CustomImportID]) ON DELETE CASCADE
);

CREATE TABLE [HerdInfo] (
    [SpeciesID] int,
    [FarmName] nvarchar(50),
    [FarmAddress1] nvarchar(50),
    [FarmAddress2] nvarchar(50),
    [FarmCity] nvarchar(50),
    [FarmState] nvarchar(2),
    [FarmZip] nvarchar(10),
    [FarmPhone] nvarchar(20),
    [FarmFAX] nvarchar(20),
    [DHIProviderID] int,
    [HerdID] nvarchar(255),
    [AbbreviatedHerdName] nvarchar(8),
    [ReportingSystemSubscriptionNumber] nvarchar(50)
);

CREATE TABLE [Settings] (
    [SettingID] int,
    [SpeciesID] int,
    [AdultFemaleTitle] nvarchar(15),
    [AdultFemaleTitlePlural] nvarchar(15),
    [YearlingFemaleTitle] nvarchar(15),
    [YearlingFemaleTitlePlural] nvarchar(15),
    [YoungAnimalTitle] nvarchar(15),
    [YoungAnimalTitlePlural] nvarchar(15),
    [AdultMaleTitle] nvarchar(15),
    [AdultMaleTitlePlural] nvarchar(15),
    [NeuteredMaleTitle] nvarchar(15),
    [NeuteredMaleTitlePlural] nvarchar(15),
    [MaxAgeOfYoungMale] int,
    [MaxAgeOfYoungFemale] int,
    [NormalLactationDuration] int,
    [GestationDuration] int,
    [MilkPrice] float,
    [AvgPeakLactationDIMForFirstLactation] int,
    [AvgPeakLactationDIMForLaterLactations] int,
    [AvgProductionDecreaseAfterPeakPerMonthForFirstLactation] int,
    [AvgProductionDecreaseAfterPeakPerMonthForLaterLactations] int,
    [PreferredDryTime] int,
    [NumMilkingsPerDay] int,
    [UseAnimalNumbers] bit NOT NULL,
    [UseMetricMeasurements] bit NOT NULL,
    [VoluntaryWaitingPeriod] int
);

CREATE TABLE [Version] (
    [MajorVersionNumber] int,
    [MinorVersionNumber] int,
    [VersionDate] datetime,
    [EditionNumber] int
);

CREATE TABLE [ErrorLog] (
    [EntryID] int NOT NULL,
    [Source] nvarchar(50),
    [Severity] int NOT NULL,
    [EntryDate] datetime,
    [Message] nvarchar(255)
);

CREATE TABLE [MiscSetting] (
    [SettingName] varchar(100) NOT NULL,
    [SettingValue] varchar(100),
    CONSTRAINT [PK_MiscSetting] PRIMARY KEY ([SettingName])
);

CREATE TABLE [Misc] (
    [ID] int,
    [LastBackupDate] datetime,
    [BackupSecurityCode] nvarchar(50)
);

CREATE TABLE [ExpenseType] (
    [ExpenseTypeID] int NOT NULL,
    [ExpenseName] nvarchar(25),
    [ExpenseDescription] nvarchar(50),
    [Unit] nvarchar(20),
    [SupplierID] int,
    CONSTRAINT [PK_ExpenseType] PRIMARY KEY ([ExpenseTypeID])
);

CREATE TABLE [Expense] (
    [ExpenseTypeID] int,
    [NumUnits] int,
    [Date] datetime,
    [TotalCost] numeric,
    [AnimalID] int,
    CONSTRAINT [FK_Expense_ExpenseType] FOREIGN KEY ([ExpenseTypeID]) REFERENCES [ExpenseType] ([ExpenseTypeID])
        ON DELETE CASCADE
);

CREATE TABLE [RecurringExpense] (
    [ExpenseTypeID] int,
    [NumUnits] int,
    [BeginDate] datetime,
    [EndDate] datetime,
    [AnimalID] int,
    [LastExpenseDate] datetime,
    CONSTRAINT [FK_RecurringExpense_ExpenseType] FOREIGN KEY ([ExpenseTypeID])
        REFERENCES [ExpenseType] ([ExpenseTypeID]) ON DELETE CASCADE
);

CREATE TABLE [Supplier] (
    [SupplierID] int,
    [SupplierName] nvarchar(50),
    [SupplierAddress1] nvarchar(50),
    [SupplierAddress2] nvarchar(50),
    [SupplierCity] nvarchar(25),
    [SupplierState] nvarchar(2),
    [SupplierZip] nvarchar(10),
    [SupplierPhone] nvarchar(15),
    [Notes] nvarchar(50)
);

CREATE TABLE [Schedule] (
    [ScheduleID] int NOT NULL,
    [TaskTypeID] int NOT NULL,
    [TaskDescription] varchar(128),
    [Frequency] int,
    [Flags] int,
    [Enabled] bit,
    [NextScheduledRunDateTime] DateTime,
    CONSTRAINT [PK_Schedule] PRIMARY KEY ([ScheduleID])
);

CREATE TABLE [ScheduleLog] (
    [ScheduleID] int NOT NULL,
    [BeginRunDateTime] DateTime,
    [EndRunDateTime] DateTime,
    [ResultCode] int,
    [ResultMsg] varchar(255),
    CONSTRAINT [FK_ScheduleLog_Schedule] FOREIGN KEY ([ScheduleID]) REFERENCES [Schedule] ([ScheduleID])
        ON DELETE CASCADE
);

CREATE TABLE [ScheduleParam] (
    [ScheduleID] int NOT NULL,
    [ParamName] varchar(128),
    [ParamValue] varchar(128),
    CONSTRAINT [FK_ScheduleParam_Schedule] FOREIGN KEY ([ScheduleID]) REFERENCES [Schedule] ([ScheduleID])
        ON DELETE CASCADE
);

CREATE VIEW AnimalDetailsQuery AS SELECT Animal.AnimalID, Animal.BarnName, Animal.ComputerNumber,
Animal.RegisteredName, Animal.Tag, Animal.RegistrationNumber, Animal.OtherID, Animal.Notes, Animal.Birthday,
Animal.BreedID, Animal.SireID, Animal.DamID, Animal.DateAcquired, Animal.HowAcquired, Animal.AcquiredNotes,
Animal.Sex, Animal.PreviousLactations, Animal.StatusMask, Animal.BirthWeight, Animal.LeftTatoo,
Animal.RightTatoo, Animal.Color, Animal.Markings, Animal.WeaningDate, Animal.NeuteringDate, Animal.ExitDate,
Animal.ExitReason, Animal.ExitNotes, Animal.PictureFileName, Animal.OtherSireID, Animal.OtherDamID,
Animal.DoNotBreed, Breed.BreedName, Breed.IconIndex, Animal.BillingProfileID, Animal.CustomerID,
Animal.BirthHeight, Animal.PurposeCode, Animal.USAIN
FROM Breed INNER JOIN Animal ON Breed.BreedID = Animal.BreedID;

CREATE VIEW AnimalGroupQuery AS SELECT Animal.AnimalID, Animal.BarnName, [Group].GroupID, [Group].GroupName
FROM [Group] INNER JOIN (GroupMembership INNER JOIN Animal ON GroupMembership.ObjectID = Animal.AnimalID)
ON [Group].GroupID = GroupMembership.GroupID;

CREATE VIEW AnimalSummaryQuery AS SELECT DISTINCT Animal.AnimalID, Animal.BarnName, Animal.ComputerNumber,
Animal.Tag, Animal.RegistrationNumber, Animal.Birthday, Animal.BreedID, Animal.Sex, Animal.PreviousLactations,
Animal.StatusMask, Animal.NeuteringDate, Animal.ExitDate, Animal.DoNotBreed, Animal.DateAcquired, Animal.USAIN
FROM Animal;

CREATE VIEW EventArgQuery AS SELECT Event.EventID, Animal.AnimalID as AnID, Event.EventDate,
Event.IsFutureEvent, Event.EventTypeID, EventArg.EventTypeArgID, EventArg.ArgValue
FROM EventType INNER JOIN ((Animal INNER JOIN Event ON Animal.AnimalID = Event.AnimalID)
INNER JOIN EventArg ON Event.EventID = EventArg.EventID) ON EventType.EventTypeID = Event.EventTypeID;

CREATE VIEW EventArgValueQuery AS SELECT EventArg.EventID, EventTypeArg.ArgPrompt, EventArg.ArgValue,
EventTypeArg.SeqNbr
FROM EventTypeArg INNER JOIN EventArg ON EventTypeArg.EventTypeArgID = EventArg.EventTypeArgID
ORDER BY EventTypeArg.SeqNbr;

CREATE VIEW LactationQuery AS SELECT Lactation.AnimalID, Lactation.TestID, Lactation.DIM, Lactation.Lactation,
Lactation.MilkQuantity, Lactation.FatQuantity, Lactation.ProteinQuantity, Lactation.SCC, Test.TestDate,
Lactation.MUN, Test.TestType
FROM Test INNER JOIN Lactation ON Test.TestID = Lactation.TestID;

CREATE VIEW LastTestDataQuery AS SELECT Test.TestDate, Lactation.AnimalID, Lactation.TestID, Lactation.DIM,
Lactation.MilkQuantity, Lactation.FatQuantity, Lactation.ProteinQuantity, Lactation.SCC, Lactation.Lactation,
Lactation.MUN
FROM Test INNER JOIN Lactation ON Test.TestID = Lactation.TestID;

CREATE VIEW ParlorQuery AS SELECT Parlor.AnimalID, Parlor.TestID, Parlor.Milking, Parlor.MilkQuantity,
Parlor.FatQuantity, Parlor.ProteinQuantity, Parlor.SCC, Parlor.MUN, Parlor.MilkingTime, Test.TestDate,
Test.TestNotes, Test.TestType, Parlor.PeakTemperature, Parlor.TemperatureFlag, Parlor.PeakFlowRate,
Parlor.SCCIndication, Parlor.Conductivity
FROM Parlor INNER JOIN Test ON Parlor.TestID = Test.TestID;
