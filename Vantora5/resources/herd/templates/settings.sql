-- Species settings rows shared by every template; the template's own file adjusts the values that
-- differ (milk price, metric units, waiting period) afterwards.
INSERT INTO [Settings] VALUES (0, 1, 'Cow', 'Cows', 'Heifer', 'Heifers', 'Calf', 'Calves', 'Bull', 'Bulls',
    'Steer', 'Steers', 12, 12, 305, 280, 18.0, 40, 40, 7, 7, 60, 2, 1, 0, 45);
INSERT INTO [Settings] VALUES (1, 2, 'Doe', 'Does', 'Doeling', 'Doelings', 'Kid', 'Kids', 'Buck', 'Bucks',
    'Wether', 'Wethers', 9, 9, 305, 150, 30.21, 60, 60, 10, 10, 60, 2, 0, 0, 210);
