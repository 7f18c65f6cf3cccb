-- Order journal and acts of completed work: they only read the order tables; what they
-- need beyond them is the street of a house (the acts sort houses by street) and the
-- indexes of their reads. The signatories of the organisations that sign the acts are
-- columns of firms (13_address.sql).

-- The street of a house as the suite's address books code it; houses sort by it.
ALTER TABLE houses ADD COLUMN street_code INTEGER;

-- The fact lines of an order (plan = 1) are read by order and kind.
CREATE INDEX zv_order_lines_order_plan ON ZV_Order_Lines (order_key, plan);
