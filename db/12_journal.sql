-- Order journal and acts of completed work: they only read the order tables; what they
-- need beyond them is the street of a house (the acts sort houses by street), the
-- indexes of their reads and the signatories of the organisations that sign the acts.

-- The street of a house as the suite's address books code it; houses sort by it.
ALTER TABLE houses ADD COLUMN street_code INTEGER;

-- The fact lines of an order (plan = 1) are read by order and kind.
CREATE INDEX zv_order_lines_order_plan ON ZV_Order_Lines (order_key, plan);

-- Posts and full names of the first, second and third signatories of an organisation.
ALTER TABLE firms ADD COLUMN First_Post VARCHAR(255);
ALTER TABLE firms ADD COLUMN First_Name VARCHAR(255);
ALTER TABLE firms ADD COLUMN Second_Post VARCHAR(255);
ALTER TABLE firms ADD COLUMN Second_Name VARCHAR(255);
ALTER TABLE firms ADD COLUMN fourth_Post VARCHAR(255);
ALTER TABLE firms ADD COLUMN fourth_Name VARCHAR(255);
