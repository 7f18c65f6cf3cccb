-- Reference books of structural elements and engineering equipment, their defects
-- and materials, expenditure items and call reasons. Keys are given by the program
-- (largest key plus one); the books refuse to delete a row that others still use.

-- Types of structural elements (common code list 73).
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (7301, 'Конструктивные элементы', 73);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (7302, 'Инженерное оборудование', 73);
INSERT INTO Internal_Lists (Internal_List_Key, Internal_List_Name, Internal_List_Type_Key) VALUES (7303, 'Внешнее благоустройство', 73);

-- Structural elements and equipment: a top-level element or a child of a top-level
-- element of the same type.
CREATE TABLE zv_constructions (
    construction_key INTEGER PRIMARY KEY,
    construction_name TEXT NOT NULL,
    construction_type INTEGER NOT NULL,
    construction_parent_key INTEGER
);

CREATE INDEX zv_constructions_parent ON zv_constructions (construction_parent_key);

CREATE TABLE zv_defects (
    defect_key INTEGER PRIMARY KEY,
    defect_name TEXT NOT NULL
);

-- Materials of structural elements; construction_key NULL for a material of no element.
CREATE TABLE zv_materials (
    material_key INTEGER PRIMARY KEY,
    material_name TEXT NOT NULL,
    construction_key INTEGER
);

CREATE INDEX zv_materials_construction ON zv_materials (construction_key);

-- Expenditure items, a common table of the suite; the group is a shared text.
CREATE TABLE Expenditures (
    Expenditure_Code INTEGER PRIMARY KEY,
    Expenditure_Name VARCHAR(250) NOT NULL,
    Group_name VARCHAR(250),
    expenditure_name_short VARCHAR(250)
);

-- Call reasons and their groups (one level): a group has is_group 1 and no group_key.
CREATE TABLE zv_call_reasons (
    reason_key INTEGER PRIMARY KEY,
    reason_Name VARCHAR(250) NOT NULL,
    is_group INTEGER NOT NULL DEFAULT 0,
    group_key INTEGER
);

CREATE INDEX zv_call_reasons_group ON zv_call_reasons (group_key);
