-- Inspections: the structural passport of each house (its elements and equipment with
-- their materials), the inspection sheets and their lines, and the yearly data of a house
-- that the passport keeps (the total area) or copies into a new year's row. Keys are
-- given by the program (largest key plus one).

-- One row per structural element or item of equipment of a house, with its material.
CREATE TABLE zv_house_constructions (
    house_construction_key INTEGER PRIMARY KEY,
    house_code INTEGER,
    construction_key INTEGER,
    material_key INTEGER,
    comment VARCHAR(500)
);

CREATE INDEX zv_house_constructions_house ON zv_house_constructions (house_code);
CREATE INDEX zv_house_constructions_construction ON zv_house_constructions (construction_key);
CREATE INDEX zv_house_constructions_material ON zv_house_constructions (material_key);

-- The sheet's comment and the state of the house as the inspector describes it.
ALTER TABLE zv_inspection_sheets ADD COLUMN comment VARCHAR(500);
ALTER TABLE zv_inspection_sheets ADD COLUMN house_state VARCHAR(500);

-- Two sheets never share a date and a number, also when two users save at the same moment.
CREATE UNIQUE INDEX zv_inspection_sheets_date ON zv_inspection_sheets (sheet_date, sheet_number);

-- What the inspector found on one passport row of the sheet's house. Wear (per cent),
-- volume and cost are kept as typed; the unit is an entry of code list 50.
CREATE TABLE zv_inspection_sheet_lines (
    sheet_line_key INTEGER PRIMARY KEY,
    sheet_key INTEGER,
    house_construction_key INTEGER,
    wear NUMERIC,
    work_volume NUMERIC,
    measure_key INTEGER,
    work_sum NUMERIC(15,2),
    comment TEXT,
    defect_key INTEGER
);

CREATE INDEX zv_inspection_sheet_lines_sheet ON zv_inspection_sheet_lines (sheet_key);
CREATE INDEX zv_inspection_sheet_lines_construction ON zv_inspection_sheet_lines (house_construction_key);

-- The yearly data of a house (one row per house and year), kept by other applications
-- of the suite. The passport writes the total area and copies a row into a new year.
ALTER TABLE house_additions ADD COLUMN current_year INTEGER;
ALTER TABLE house_additions ADD COLUMN area NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN habited_area NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN unhabited_area NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN common_area NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN attic_area NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN cellar_area NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN outhouse_area NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN land_area NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN parking_area NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN levels_min INTEGER;
ALTER TABLE house_additions ADD COLUMN levels_max INTEGER;
ALTER TABLE house_additions ADD COLUMN underground_levels INTEGER;
ALTER TABLE house_additions ADD COLUMN entrances INTEGER;
ALTER TABLE house_additions ADD COLUMN elevators INTEGER;
ALTER TABLE house_additions ADD COLUMN flats INTEGER;
ALTER TABLE house_additions ADD COLUMN habited_quarters INTEGER;
ALTER TABLE house_additions ADD COLUMN unhabited_quarters INTEGER;
ALTER TABLE house_additions ADD COLUMN energy_efficiency VARCHAR(50);
ALTER TABLE house_additions ADD COLUMN additional_info VARCHAR(2000);
ALTER TABLE house_additions ADD COLUMN has_playground INTEGER;
ALTER TABLE house_additions ADD COLUMN has_sportsground INTEGER;
ALTER TABLE house_additions ADD COLUMN other_beautification VARCHAR(2000);
ALTER TABLE house_additions ADD COLUMN foundation_type INTEGER;
ALTER TABLE house_additions ADD COLUMN floor_type INTEGER;
ALTER TABLE house_additions ADD COLUMN chute_type INTEGER;
ALTER TABLE house_additions ADD COLUMN chutes INTEGER;
ALTER TABLE house_additions ADD COLUMN electrical_type INTEGER;
ALTER TABLE house_additions ADD COLUMN electrical_entries INTEGER;
ALTER TABLE house_additions ADD COLUMN heating_type INTEGER;
ALTER TABLE house_additions ADD COLUMN hot_water_type INTEGER;
ALTER TABLE house_additions ADD COLUMN cold_water_type INTEGER;
ALTER TABLE house_additions ADD COLUMN sewerage_type INTEGER;
ALTER TABLE house_additions ADD COLUMN sewerage_cesspools_volume NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN gas_type INTEGER;
ALTER TABLE house_additions ADD COLUMN ventilation_type INTEGER;
ALTER TABLE house_additions ADD COLUMN firefighting_type INTEGER;
ALTER TABLE house_additions ADD COLUMN drainage_type INTEGER;
ALTER TABLE house_additions ADD COLUMN contract_code INTEGER;
ALTER TABLE house_additions ADD COLUMN house_state INTEGER;
ALTER TABLE house_additions ADD COLUMN method_of_forming_overhaul_fund INTEGER;
ALTER TABLE house_additions ADD COLUMN provider_inn VARCHAR(12);
ALTER TABLE house_additions ADD COLUMN provider_name VARCHAR(255);
ALTER TABLE house_additions ADD COLUMN common_meeting_protocol_date DATE;
ALTER TABLE house_additions ADD COLUMN common_meeting_protocol_number VARCHAR(50);
ALTER TABLE house_additions ADD COLUMN payment_amount_for_1sm NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN overhaul_additional_info VARCHAR(2000);
ALTER TABLE house_additions ADD COLUMN cash_balance_beginning_period_consumers_overpayment NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN cash_balance_beginning_period NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN cash_balance_beginning_period_consumers_arrears NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN charged_for_services NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN charged_for_maintenance_of_house NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN charged_for_maintenance_work NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN charged_for_management_service NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN received_cash NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN received_cash_from_owners NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN received_target_payment_from_owners NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN received_subsidies NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN received_from_use_of_common_property NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN received_from_other NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN cash_total NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN cash_balance_ending_period_consumers_overpayment NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN cash_balance_ending_period NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN cash_balance_ending_period_consumers_arrears NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN balance_beginning_period_consumers_overpayment NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN balance_beginning_period NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN balance_beginning_period_consumers_arrears NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN balance_ending_period_consumers_overpayment NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN balance_ending_period NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN balance_ending_period_consumers_arrears NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN services_claims_received_count INTEGER;
ALTER TABLE house_additions ADD COLUMN services_claims_satisfied_count INTEGER;
ALTER TABLE house_additions ADD COLUMN services_claims_denied_count INTEGER;
ALTER TABLE house_additions ADD COLUMN services_produced_recalculation_amount NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN sent_claims_count INTEGER;
ALTER TABLE house_additions ADD COLUMN filed_actions_count INTEGER;
ALTER TABLE house_additions ADD COLUMN received_cash_amount NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN works_claims_received_count INTEGER;
ALTER TABLE house_additions ADD COLUMN works_claims_satisfied_count INTEGER;
ALTER TABLE house_additions ADD COLUMN works_claims_denied_count INTEGER;
ALTER TABLE house_additions ADD COLUMN works_produced_recalculation_amount NUMERIC(15,2);
ALTER TABLE house_additions ADD COLUMN is_alarm INTEGER;
ALTER TABLE house_additions ADD COLUMN alarm_document_date DATE;
ALTER TABLE house_additions ADD COLUMN alarm_document_number VARCHAR(50);
ALTER TABLE house_additions ADD COLUMN alarm_reason INTEGER;
ALTER TABLE house_additions ADD COLUMN alarm_reason_other VARCHAR(255);
ALTER TABLE house_additions ADD COLUMN alarm_failure_reason VARCHAR(255);
ALTER TABLE house_additions ADD COLUMN alarm_failure_document_name VARCHAR(255);
ALTER TABLE house_additions ADD COLUMN alarm_failure_document_date DATE;
ALTER TABLE house_additions ADD COLUMN alarm_failure_document_number VARCHAR(50);
ALTER TABLE house_additions ADD COLUMN unhabited_not_meter_h INTEGER;
ALTER TABLE house_additions ADD COLUMN unhabited_not_meter_cw INTEGER;
ALTER TABLE house_additions ADD COLUMN unhabited_not_meter_hw INTEGER;
ALTER TABLE house_additions ADD COLUMN unhabited_not_meter_s INTEGER;
ALTER TABLE house_additions ADD COLUMN goodness_h INTEGER;
ALTER TABLE house_additions ADD COLUMN goodness_cw INTEGER;
ALTER TABLE house_additions ADD COLUMN goodness_hw INTEGER;
ALTER TABLE house_additions ADD COLUMN goodness_s INTEGER;
ALTER TABLE house_additions ADD COLUMN is_nature_gas INTEGER;
ALTER TABLE house_additions ADD COLUMN is_liquefied_gas INTEGER;
ALTER TABLE house_additions ADD COLUMN supply_system_h INTEGER;
ALTER TABLE house_additions ADD COLUMN supply_system_hw INTEGER;
ALTER TABLE house_additions ADD COLUMN is_not_centralized_h INTEGER;
ALTER TABLE house_additions ADD COLUMN is_not_centralized_hw INTEGER;
ALTER TABLE house_additions ADD COLUMN risers_kind INTEGER;
ALTER TABLE house_additions ADD COLUMN bath_kind INTEGER;
ALTER TABLE house_additions ADD COLUMN is_shower_without_bath INTEGER;
ALTER TABLE house_additions ADD COLUMN is_sink INTEGER;
ALTER TABLE house_additions ADD COLUMN is_washer INTEGER;
ALTER TABLE house_additions ADD COLUMN is_toilet INTEGER;
ALTER TABLE house_additions ADD COLUMN can_install_house_meter_h INTEGER;
ALTER TABLE house_additions ADD COLUMN can_install_house_meter_cw INTEGER;
ALTER TABLE house_additions ADD COLUMN can_install_house_meter_hw INTEGER;
ALTER TABLE house_additions ADD COLUMN heat_load_by_hour NUMERIC(15,4);
ALTER TABLE house_additions ADD COLUMN service_supplier INTEGER;
ALTER TABLE house_additions ADD COLUMN service_supplier_h INTEGER;
ALTER TABLE house_additions ADD COLUMN service_supplier_cw INTEGER;
ALTER TABLE house_additions ADD COLUMN service_supplier_hw INTEGER;
ALTER TABLE house_additions ADD COLUMN service_supplier_s INTEGER;

CREATE INDEX house_additions_house ON house_additions (house_code, current_year);
